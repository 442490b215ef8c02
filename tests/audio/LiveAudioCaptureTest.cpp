#include "DefaultInputStart.h"
#include "audio/AudioReactiveEngine.h"
#include "platform/PulseAudioInputCapture.h"
#include "render/EffectManager.h"
#include "support/LogCapture.h"
#include "support/PipeWireSoundServer.h"
#include "support/TemporaryDefaults.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A tone of 60 Hz for ten seconds, in two channels at 48 kHz.
QString makeBassTone(const QTemporaryDir& folder) {
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                           "sine=frequency=60:duration=10", "-ac",
                                                           "2", "-ar", "48000", tone}),
              0);
    return tone;
}

bool isBass(const AudioBandLevels& levels) {
    return levels.bass > 0.3f && levels.bass > 4 * levels.mid && levels.bass > 4 * levels.high;
}

std::string levelsText(const AudioBandLevels& levels) {
    return "bass " + std::to_string(levels.bass) + ", mid " + std::to_string(levels.mid) +
           ", high " + std::to_string(levels.high) + ", rms " + std::to_string(levels.rms);
}

// No sound server answers where this process looks for one.
void pointAtNoSoundServer(const QTemporaryDir& folder) {
    qputenv("PULSE_SERVER", "unix:" + folder.filePath(QStringLiteral("no-server")).toUtf8());
}

} // namespace

// The engine on a real sound server: a 60 Hz tone played into a virtual source is heard as bass.
TEST(LiveAudioCaptureTest, AToneThroughTheSoundServerIsHeardAsBass) {
    PipeWireSoundServer server;
    if (!server.whyNot().isEmpty())
        GTEST_SKIP() << "No sound server: " << server.whyNot().toStdString();
    QTemporaryDir folder;
    const QString tone = makeBassTone(folder);

    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    PulseAudioInputCapture capture;
    AudioReactiveEngine engine(defaults.store, capture);
    const QString source = QString::fromLatin1(PipeWireSoundServer::sourceName);
    QList<AudioInputCapture::Device> inputs;
    const bool isListed = QTest::qWaitFor(
        [&] {
            engine.refreshInputDevices();
            inputs = engine.availableInputDevices();
            return std::any_of(inputs.cbegin(), inputs.cend(),
                               [&](const AudioInputCapture::Device& d) { return d.id == source; });
        },
        10000);
    ASSERT_TRUE(isListed) << inputs.size() << " inputs";
    const auto listed =
        std::find_if(inputs.cbegin(), inputs.cend(),
                     [&](const AudioInputCapture::Device& d) { return d.id == source; });
    // The source's own two channels, which the settings offer to choose from.
    EXPECT_EQ(listed->channelCount, 2);
    engine.setSelectedDeviceID(source);
    engine.startEffects(effects);
    ASSERT_TRUE(engine.isActive()) << engine.startFailure().toStdString();

    QElapsedTimer sincePlay;
    sincePlay.start();
    server.play(tone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return isBass(engine.levels()); }, 10000))
        << "levels: " << levelsText(engine.levels()) << "\nlinks:\n"
        << server.links().toStdString();
    std::cout << "Heard as bass " << sincePlay.elapsed() << " ms after pw-play was started\n";
    engine.stopCapture();
}

// A machine with an output and no microphone: the sound server's default input is the monitor
// of its default output (what the machine plays). The program starts before the sound server;
// "Refresh Devices" finds it, the monitor is listed, and "System Default" hears what is played.
TEST(LiveAudioCaptureTest, TheSystemDefaultHearsTheDefaultOutputsMonitorOfAServerStartedLater) {
    QTemporaryDir folder;
    pointAtNoSoundServer(folder);
    LogCapture log;
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    PulseAudioInputCapture capture;
    AudioReactiveEngine engine(defaults.store, capture);
    EXPECT_TRUE(engine.availableInputDevices().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[AudioReactiveEngine] Failed to get device list: No sound "
                                       "server")),
              1);

    PipeWireSoundServer server(PipeWireSoundServer::Device::output);
    if (!server.whyNot().isEmpty())
        GTEST_SKIP() << "No sound server: " << server.whyNot().toStdString();
    const QString tone = makeBassTone(folder);
    const QString monitor =
        QString::fromLatin1(PipeWireSoundServer::outputName) + QStringLiteral(".monitor");
    const bool isListed = QTest::qWaitFor(
        [&] {
            engine.refreshInputDevices();
            const QList<AudioInputCapture::Device> inputs = engine.availableInputDevices();
            return std::any_of(inputs.cbegin(), inputs.cend(),
                               [&](const AudioInputCapture::Device& d) { return d.id == monitor; });
        },
        10000);
    ASSERT_TRUE(isListed);

    ASSERT_EQ(engine.selectedDeviceName(), QStringLiteral("System Default"));
    ASSERT_TRUE(startOnTheDefaultInput(engine, effects)) << engine.startFailure().toStdString();
    EXPECT_EQ(engine.startFailure(), QString());
    server.play(tone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return isBass(engine.levels()); }, 10000))
        << "levels: " << levelsText(engine.levels()) << "\nlinks:\n"
        << server.links().toStdString();
    engine.stopCapture();
}

// With no sound server the start says why, and nothing captures.
TEST(LiveAudioCaptureTest, WithoutASoundServerAStartSaysWhy) {
    QTemporaryDir folder;
    pointAtNoSoundServer(folder);
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    PulseAudioInputCapture capture;
    AudioReactiveEngine engine(defaults.store, capture);
    engine.startEffects(effects);
    EXPECT_FALSE(engine.isActive());
    EXPECT_TRUE(engine.startFailure().startsWith(QStringLiteral("No sound server: ")))
        << engine.startFailure().toStdString();
}
