/*
 * Swaps the system's list of audio devices for made-up ones and checks what the model offers,
 * selects, stores and hands to its two decks. A changed list does not count as taken over at once,
 * so the tests wait on what the model offers or logs before they check the rest. Two tests play a
 * real clip, because losing the chosen device also pauses the running deck and restarts it after a
 * delay.
 */
#include "PlaybackFixture.h"

namespace {

using Device = AudioOutputDeviceList::Device;

const AudioOutputDevice systemDefault{QString(), QStringLiteral("System Default")};

} // namespace

class AudioDevicesTest : public PlaybackFixture {
protected:
    QList<AudioOutputDevice> offered() { return model().audio().audioOutputDevices(); }
};

// Four of the five devices are outputs; the microphone, with 0 as its last value, is left out.
// With System Default in front that makes the 5 entries waited for. Names sort without regard to
// case: by character code "Unknown Device" would come before "beta".
TEST_F(AudioDevicesTest, SystemDefaultComesFirstThenOutputsByName) {
    devices->change({{"g", "gamma", 2},
                     {"mic", "Microphone", 0},
                     {"b", "beta", 2},
                     {"a", "Alpha", 8},
                     {"n", QString(), 2}});
    ASSERT_TRUE(waitUntil([&] { return offered().size() == 5; }));
    EXPECT_EQ(offered(), (QList<AudioOutputDevice>{systemDefault,
                                                   {"a", "Alpha"},
                                                   {"b", "beta"},
                                                   {"g", "gamma"},
                                                   {"n", "Unknown Device"}}));

    devices->change({});
    ASSERT_TRUE(waitUntil([&] { return offered().size() == 1; }));
    EXPECT_EQ(offered().first(), systemDefault);
}

TEST_F(AudioDevicesTest, AStoredDeviceThatIsGoneFallsBackSilentlyAtLaunch) {
    // The stored choice must be there before the model is built, because it is checked against the
    // device list during construction. No list holding this device was set, so the choice is
    // dropped from both the model and the settings.
    defaults.setString(QStringLiteral("selectedAudioDeviceID"), QStringLiteral("usb-dac"));
    VideoPlayerModel launched(defaults,
                              {&clock, [](const QByteArray&) { return nullptr; }, devices});
    EXPECT_EQ(launched.audio().selectedAudioDeviceID(), QString());
    EXPECT_EQ(defaults.stringValue(QStringLiteral("selectedAudioDeviceID")), QString());
    EXPECT_TRUE(launched.eventLog().logHistory().isEmpty());
    EXPECT_EQ(launched.decks().playerA()->audioOutputDeviceId(), QByteArray());
}

TEST_F(AudioDevicesTest, UnpluggingTheChosenDeviceFallsBackAndTellsThePerformer) {
    devices->change({{"usb-dac", "USB DAC", 2}, {"hdmi", "HDMI", 2}});
    // Two devices and System Default make 3. The choice is made only once the list is in, so that
    // "usb-dac" is a known device by then.
    ASSERT_TRUE(waitUntil([&] { return offered().size() == 3; }));
    model().audio().setSelectedAudioDeviceID(QStringLiteral("usb-dac"));
    EXPECT_EQ(model().decks().playerB()->audioOutputDeviceId(), QByteArray("usb-dac"));

    // Another device going away changes nothing.
    devices->change({{"usb-dac", "USB DAC", 2}});
    ASSERT_TRUE(waitUntil([&] { return offered().size() == 2; }));
    EXPECT_EQ(model().audio().selectedAudioDeviceID(), QStringLiteral("usb-dac"));
    EXPECT_TRUE(logMessages().isEmpty());

    addClip(60);
    play(60);
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));
    // Clears what starting the clip logged, so that the wait below counts just the two lines of
    // the fallback.
    model().eventLog().clearLogHistory();
    devices->change({});
    // The second line is written while the deck is still paused, which is why the rate checked
    // below is 0 although the message says that playback continued.
    ASSERT_TRUE(waitUntil([&] { return logMessages().size() == 2; }));
    EXPECT_EQ(logMessages(),
              (QStringList{"Audio device 'usb-dac' disconnected - falling back to System Default",
                           "Playback continued on System Default audio device"}));
    EXPECT_EQ(model().audio().selectedAudioDeviceID(), QString());
    EXPECT_EQ(defaults.stringValue(QStringLiteral("selectedAudioDeviceID")), QString());
    EXPECT_EQ(model().decks().playerB()->audioOutputDeviceId(), QByteArray());
    // The running deck pauses and goes on 0.1 s later.
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_TRUE(waitForPlaying(ActiveDeck::B));
}

TEST_F(AudioDevicesTest, ADeckThatStoppedMeanwhileIsNotResumed) {
    devices->change({{"usb-dac", "USB DAC", 2}});
    ASSERT_TRUE(waitUntil([&] { return offered().size() == 2; }));
    model().audio().setSelectedAudioDeviceID(QStringLiteral("usb-dac"));
    addClip(60);
    play(60);
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));

    devices->change({});
    // Waits for the fallback alone and not for the restart, so the reset below comes while the
    // restart is still pending.
    ASSERT_TRUE(waitUntil([&] { return model().audio().selectedAudioDeviceID().isEmpty(); }));
    model().controller().resetPlayers(); // a stop's clean-up lands within the 0.1 s
    // Well past the 0.1 s of the restart.
    bool isSettled = false;
    // A rate of 0 right after the reset would prove nothing, as the restart could still come. 300
    // ms is three times its delay.
    QTimer::singleShot(300, [&] { isSettled = true; });
    EXPECT_TRUE(waitUntil([&] { return isSettled; }));
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
}

TEST_F(AudioDevicesTest, MuteSilencesBothDecksAndKeepsTheVolume) {
    model().audio().setVolume(1.5);
    EXPECT_EQ(model().decks().playerA()->volume(), 1.5f); // above 1 amplifies, not clamped
    model().audio().setIsMuted(true);
    EXPECT_EQ(model().decks().playerA()->volume(), 0.0f);
    EXPECT_EQ(model().decks().playerB()->volume(), 0.0f);
    // Mute sets the decks to 0 but leaves the stored volume alone, and unmuting takes the decks
    // back to 1.5 from there.
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("audioVolume")), 1.5);
    model().audio().setIsMuted(false);
    EXPECT_EQ(model().decks().playerB()->volume(), 1.5f);
}
