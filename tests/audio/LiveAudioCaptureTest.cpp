#include "audio/AudioReactiveEngine.h"
#include "platform/QtAudioInputCapture.h"
#include "render/EffectManager.h"
#include "support/PipeWireSoundServer.h"
#include "support/TemporaryDefaults.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The engine on a real sound server: a 60 Hz tone played into a virtual source is heard as bass.
TEST(LiveAudioCaptureTest, AToneThroughTheSoundServerIsHeardAsBass) {
    PipeWireSoundServer server;
    if (!server.whyNot().isEmpty())
        GTEST_SKIP() << "No sound server: " << server.whyNot().toStdString();
    QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                           "sine=frequency=60:duration=10", "-ac",
                                                           "2", "-ar", "48000", tone}),
              0);

    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    QtAudioInputCapture capture;
    QString source;
    int sourceChannels = 0;
    QStringList inputs;
    const bool isListed = QTest::qWaitFor(
        [&] {
            inputs.clear();
            for (const AudioInputCapture::Device& device : capture.devices()) {
                inputs << device.id;
                if (device.id.startsWith(QLatin1String(PipeWireSoundServer::sourceName))) {
                    source = device.id;
                    sourceChannels = device.channelCount;
                }
            }
            return !source.isEmpty();
        },
        10000);
    ASSERT_TRUE(isListed) << "inputs: " << inputs.join(", ").toStdString();
    // The source's own two channels, which the settings offer to choose from; not the most any
    // input could be opened with.
    EXPECT_EQ(sourceChannels, 2);
    AudioReactiveEngine engine(defaults.store, capture);
    engine.setSelectedDeviceID(source);
    engine.startEffects(effects);
    ASSERT_TRUE(engine.isActive());

    QElapsedTimer sincePlay;
    sincePlay.start();
    server.play(tone);
    const auto isBass = [&] {
        const AudioBandLevels levels = engine.levels();
        return levels.bass > 0.3f && levels.bass > 4 * levels.mid && levels.bass > 4 * levels.high;
    };
    EXPECT_TRUE(QTest::qWaitFor(isBass, 10000))
        << "levels: bass " << engine.levels().bass << ", mid " << engine.levels().mid << ", high "
        << engine.levels().high << ", rms " << engine.levels().rms << "\nlinks:\n"
        << server.links().toStdString();
    std::cout << "Heard as bass " << sincePlay.elapsed() << " ms after pw-play was started\n";
    engine.stopCapture();
}
