/*
 * Drives the audio engine with a fake capture and a scheduler run by hand, so that device changes,
 * lost inputs and restart delays need neither sound hardware nor real waiting. Sound given to the
 * fake passes through the engine's analysis to its levels and on to the mapped effect parameters.
 * That happens later than the call, so the tests wait for levels but read pending restarts
 * directly from the scheduler. The chosen device lives in the shared defaults, where a second
 * engine finds it again.
 */
#include "audio/AudioReactiveEngine.h"
#include "audio/AudioChannelChoice.h"
#include "render/EffectManager.h"
#include "support/FakeAudioInputCapture.h"
#include "support/LogCapture.h"
#include "support/ManualScheduler.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString mixerID = QStringLiteral("mixer");
const QString micID = QStringLiteral("mic");

} // namespace

// Labels list the stereo pairs first, then an odd last channel as mono, then each channel singly.
// Five channels give 3 + 5 = 8 labels, with indexes 0 to 7. One or two channels give a single
// label, as single channels would add no choice.
TEST(AudioChannelChoiceTest, LabelsAndTheChannelEachReads) {
    EXPECT_EQ(AudioChannelChoice::labels(0), QStringList());
    EXPECT_EQ(AudioChannelChoice::labels(1), QStringList{"1 (Mono)"});
    EXPECT_EQ(AudioChannelChoice::labels(2), QStringList{"1-2 (Stereo)"});
    EXPECT_EQ(AudioChannelChoice::labels(5),
              (QStringList{"1-2 (Stereo)", "3-4 (Stereo)", "5 (Mono)", "Ch 1 (Mono)", "Ch 2 (Mono)",
                           "Ch 3 (Mono)", "Ch 4 (Mono)", "Ch 5 (Mono)"}));
    EXPECT_EQ(AudioChannelChoice::labels(4).mid(2),
              (QStringList{"Ch 1 (Mono)", "Ch 2 (Mono)", "Ch 3 (Mono)", "Ch 4 (Mono)"}));
    struct Case {
        // The index is a place in the labels for `channels`, and the expected result is a
        // zero-based channel offset into the stream, which may have fewer channels than the
        // device.
        int index, channels, streamChannels, expected;
    };
    // Of five channels, index 2 is "5 (Mono)", offset 4, and index 3 is the first single channel,
    // offset 0. Of four, index 5 comes after two pairs, so it is single channel 5 - 2 = 3. Index 5
    // of two channels is past the labels and gives 0. Index 7 of five means offset 4, but a stream
    // of two ends at 1.
    for (const Case c : {Case{0, 2, 2, 0},
                         {5, 2, 2, 0},
                         {1, 4, 4, 2},
                         {2, 5, 5, 4},
                         {3, 5, 5, 0},
                         {7, 5, 5, 4},
                         {5, 4, 4, 3},
                         {7, 5, 2, 1}})
        EXPECT_EQ(AudioChannelChoice::offsetForIndex(c.index, c.channels, c.streamChannels),
                  c.expected)
            << c.index << " of " << c.channels << " over " << c.streamChannels;
}

class AudioReactiveEngineTest : public ::testing::Test {
protected:
    AudioReactiveEngineTest() {
        capture.inputs = {{mixerID, QStringLiteral("Mixer"), 5}, {micID, QStringLiteral("Mic"), 1}};
    }
    // Made on request, so that a test can first set the fake's format or failure. The engine is a
    // local of the test and so is destroyed before the fixture members it was built from.
    std::unique_ptr<AudioReactiveEngine> makeEngine() {
        return std::make_unique<AudioReactiveEngine>(defaults.store, capture,
                                                     scheduler.scheduler());
    }

    TemporaryDefaults defaults;
    EffectManager effects{defaults.store};
    FakeAudioInputCapture capture;
    ManualScheduler scheduler;
};

TEST_F(AudioReactiveEngineTest, CapturedSoundReachesTheLevelsAndTheMappedParameters) {
    auto engine = makeEngine();
    EXPECT_FALSE(engine->isActive());
    engine->mappings().addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    engine->startEffects(effects);
    engine->startEffects(effects); // already capturing: nothing
    EXPECT_TRUE(engine->isActive());
    EXPECT_EQ(capture.openedDeviceIDs, QStringList{QString()}); // the system's default input

    capture.deliver(FakeAudioInputCapture::bassTone());
    // The levels are worked out after deliver returns, so they have to be waited for.
    ASSERT_TRUE(waitUntil([&] { return engine->levels().bass > 0.5f; }));
    EXPECT_LT(engine->levels().mid, 0.1f);
    EXPECT_LT(engine->levels().high, 0.1f);
    EXPECT_GT(effects.parameterCache().constFind(QStringLiteral("zoom.amount"))->get(), 0.0f);

    // Levels still on their way when capture stops are dropped.
    capture.deliver(FakeAudioInputCapture::bassTone());
    engine->stopCapture();
    EXPECT_FALSE(capture.isRunning());
    // Lets the event loop run so that a late update from the second tone has time to land. Without
    // this wait, zero levels would prove nothing.
    QTest::qWait(50);
    EXPECT_FALSE(engine->isActive());
    EXPECT_EQ(engine->levels(), AudioBandLevels{});
}

TEST_F(AudioReactiveEngineTest, AFailedStartIsLoggedAndToldUntilAStartCaptures) {
    LogCapture log;
    capture.failure = QStringLiteral("no such input");
    auto engine = makeEngine();
    QSignalSpy told(engine.get(), &AudioReactiveEngine::startFailureChanged);
    EXPECT_EQ(engine->startFailure(), QString());
    engine->startEffects(effects);
    EXPECT_FALSE(engine->isActive());
    EXPECT_EQ(log.count(QStringLiteral("[AudioReactiveEngine] Failed to start: no such input")), 1);
    EXPECT_EQ(engine->startFailure(), QStringLiteral("no such input"));
    // One failed start signals one change of the failure text.
    EXPECT_EQ(told.count(), 1);

    // Only the fake is mended here. The engine keeps its failure text until the next start
    // succeeds.
    capture.failure.clear();
    engine->startEffects(effects);
    EXPECT_TRUE(engine->isActive());
    EXPECT_EQ(engine->startFailure(), QString());
}

// A list the system cannot give changes neither the inputs nor the choice.
TEST_F(AudioReactiveEngineTest, AnUnreadableListOfInputsChangesNothing) {
    LogCapture log;
    auto engine = makeEngine();
    engine->setSelectedDeviceID(mixerID);
    // Set only after the engine has its list and a choice, so that losing either would show.
    capture.listFailure = QStringLiteral("No sound server: Connection refused");
    engine->refreshInputDevices();
    EXPECT_EQ(engine->availableInputDevices(), capture.inputs);
    EXPECT_EQ(engine->selectedDeviceID(), mixerID);
    EXPECT_EQ(log.count(QStringLiteral("[AudioReactiveEngine] Failed to get device list: No sound "
                                       "server: Connection refused")),
              1);
}

// A change during capture stops it at once and leaves the start to the scheduler. Choosing an
// input or a channel waits 300, going back to the system default 100.
TEST_F(AudioReactiveEngineTest, ANewChoiceRestartsARunningCaptureAfterItsDelay) {
    auto engine = makeEngine();
    engine->setSelectedDeviceID(mixerID); // while off: only stored
    EXPECT_TRUE(scheduler.entries.empty());
    engine->startEffects(effects);
    EXPECT_EQ(capture.openedDeviceIDs, QStringList{mixerID});

    struct Case {
        const char* name;
        std::function<void()> change;
        int delay;
        QString opened;
    };
    // The rows run in order on one engine. The second expects the microphone because the first
    // chose it, and the restart in each row leaves the capture running for the next.
    const std::vector<Case> cases = {
        {"another device", [&] { engine->setSelectedDeviceID(micID); }, 300, micID},
        {"the same channel again", [&] { engine->setSelectedChannelIndex(0); }, 300, micID},
        {"the system default", [&] { engine->setSelectedDeviceID({}); }, 100, QString()},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(engine->isActive()) << c.name; // stopped at once
        // Exactly one restart may be pending, with this delay.
        EXPECT_EQ(scheduler.delays(), std::vector<int>{c.delay}) << c.name;
        scheduler.runAll();
        EXPECT_TRUE(engine->isActive()) << c.name;
        EXPECT_EQ(capture.openedDeviceIDs.last(), c.opened) << c.name;
    }

    // A stop cancels the restart that is pending.
    engine->setSelectedDeviceID(mixerID);
    engine->stopCapture();
    scheduler.runAll();
    EXPECT_FALSE(engine->isActive());
}

// Unlike the restart after a new choice, the one after a lost input is not cancelled by
// stopCapture: it is still scheduled, and running it starts the capture again.
TEST_F(AudioReactiveEngineTest, ALostInputRestartsAfterHalfASecondEvenThroughAStop) {
    LogCapture log;
    auto engine = makeEngine();
    capture.lose(); // while off: ignored
    EXPECT_TRUE(scheduler.entries.empty());
    engine->startEffects(effects);
    capture.lose();
    EXPECT_FALSE(engine->isActive());
    EXPECT_EQ(scheduler.delays(), std::vector<int>{500});
    EXPECT_EQ(log.count(QStringLiteral("Configuration change detected")), 1);
    engine->stopCapture();
    scheduler.runAll();
    EXPECT_TRUE(engine->isActive());
}

TEST_F(AudioReactiveEngineTest, TheChoiceIsOursAndFallsBackWhenItsInputIsGone) {
    auto engine = makeEngine();
    EXPECT_EQ(engine->selectedDeviceName(), QStringLiteral("System Default"));
    EXPECT_EQ(engine->selectedChannelName(), QStringLiteral("Default"));
    engine->setSelectedDeviceID(mixerID);
    engine->setSelectedChannelIndex(2);
    EXPECT_EQ(engine->selectedDeviceName(), QStringLiteral("Mixer"));
    EXPECT_EQ(engine->selectedChannelName(), QStringLiteral("5 (Mono)"));
    // The mixer's five channels have labels 0 to 7, so 8 is one past the last and falls back to
    // the name "Default".
    engine->setSelectedChannelIndex(8);
    EXPECT_EQ(engine->selectedChannelName(), QStringLiteral("Default"));
    EXPECT_EQ(makeEngine()->selectedDeviceID(), mixerID); // kept in our own settings

    // Unplugged: the next listing falls back to the default input, restarting a capture once.
    engine->startEffects(effects);
    // Removes the mixer, which is the chosen device. The engine notices only when it next lists
    // the inputs.
    capture.inputs.removeFirst();
    engine->refreshInputDevices();
    EXPECT_EQ(engine->selectedDeviceID(), QString());
    EXPECT_EQ(engine->selectedChannelIndex(), 0);
    // Both device and channel are reset, yet a single restart is pending, with the delay of the
    // system default.
    EXPECT_EQ(scheduler.delays(), std::vector<int>{100});
    scheduler.runAll();
    EXPECT_EQ(capture.openedDeviceIDs.last(), QString());

    // A chosen input that is not listed.
    engine->setSelectedDeviceID(QStringLiteral("gone"));
    EXPECT_EQ(engine->selectedDeviceName(), QStringLiteral("Unknown"));
    EXPECT_EQ(engine->selectedChannelName(), QStringLiteral("Default"));
}

TEST_F(AudioReactiveEngineTest, TheChosenChannelIsTheOneAnalysed) {
    // The stream needs all five channels, as an offset beyond a narrower stream is cut to its last
    // channel.
    capture.format = {48000, 5};
    auto engine = makeEngine();
    engine->setSelectedDeviceID(mixerID);
    engine->setSelectedChannelIndex(2); // "5 (Mono)": the fifth channel
    engine->startEffects(effects);
    // Index 2 of five channels reads offset 4, the offset given here for the tone.
    capture.deliver(FakeAudioInputCapture::bassTone(5, 4));
    EXPECT_TRUE(waitUntil([&] { return engine->levels().bass > 0.5f; }));
}
