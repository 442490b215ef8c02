#include "DefaultInputStart.h"
#include "audio/AudioReactiveEngine.h"
#include "platform/PulseAudioInputCapture.h"
#include "render/EffectManager.h"
#include "support/PipeWireSoundServer.h"
#include "support/TemporaryDefaults.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Samples arrive on the sound connection's thread while the main thread stops and starts the
// capture again and again: each stop waits for that thread, and nothing it hands over reaches
// the engine after the stop.
TEST(LiveAudioCaptureThreadSafety, StoppingAndStartingWhileSamplesArriveIsClean) {
    PipeWireSoundServer server(PipeWireSoundServer::Device::output);
    if (!server.whyNot().isEmpty())
        GTEST_SKIP() << "No sound server: " << server.whyNot().toStdString();
    QTemporaryDir folder;
    const QString noise = folder.filePath(QStringLiteral("noise.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                           "anoisesrc=duration=20:amplitude=0.8",
                                                           "-ac", "2", "-ar", "48000", noise}),
              0);
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    PulseAudioInputCapture capture;
    AudioReactiveEngine engine(defaults.store, capture);
    // The system default: the monitor of the server's output, once it is the default.
    ASSERT_TRUE(startOnTheDefaultInput(engine, effects)) << engine.startFailure().toStdString();
    server.play(noise);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.levels().rms > 0.1f; }, 10000));

    for (int round = 0; round < 20; ++round) {
        engine.stopCapture();
        ASSERT_EQ(engine.levels(), AudioBandLevels{});
        QCoreApplication::processEvents();
        ASSERT_EQ(engine.levels(), AudioBandLevels{}) << "levels of a stopped capture arrived";
        engine.startEffects(effects);
        ASSERT_TRUE(engine.isActive()) << engine.startFailure().toStdString();
        QTest::qWait(20);
    }
    // The capture still hears. (The player itself may not outlive so many changes of the
    // server's links: it plays anew.)
    server.play(noise);
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.levels().rms > 0.1f; }, 10000))
        << "rms " << engine.levels().rms << ", active " << engine.isActive() << "\nlinks:\n"
        << server.links().toStdString();
    engine.stopCapture();
}
