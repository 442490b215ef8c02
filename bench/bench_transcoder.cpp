// A 5 s 1080p ProRes clip with sound, made into its optimised copy by the video transcoder on its
// worker thread, against the `ffmpeg` tool with the same encoder settings (libx265, CRF 20,
// preset medium, "hvc1" in a QuickTime movie, sound copied) in the same run. While the
// transcoder works, a 1 ms timer on the main thread measures the longest stall of the main loop.
// Reports the encoded frames per second of each and the longest stall in milliseconds.
#include "platform/UserDefaults.h"
#include "services/VideoTranscoder.h"
#include "support/MainLoopStalls.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int clipSeconds = 5;
constexpr int clipRate = 30;

void runFfmpeg(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("ffmpeg"),
               QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                   arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        qFatal("ffmpeg failed: %s", tool.readAllStandardError().constData());
}

void BM_TranscodeAgainstFfmpeg(benchmark::State& state) {
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("take.mov"));
    runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=1920x1080:rate=%1").arg(clipRate),
               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t",
               QString::number(clipSeconds), "-c:v", "prores_ks", "-pix_fmt", "yuv422p10le", "-c:a",
               "pcm_s16le", source});
    UserDefaults defaults(work.filePath(QStringLiteral("defaults.json")));
    VideoTranscoder transcoder(defaults);
    transcoder.copies().setOutputDirectory(work.filePath(QStringLiteral("copies")));
    const double frames = clipSeconds * clipRate;

    for (auto _ : state) {
        transcoder.copies().clearCache();
        QElapsedTimer timer;
        timer.start();
        transcoder.enqueue({{source, {}}}, [](const QUuid&, const TranscodeResult& result) {
            if (!result.isSuccess())
                qFatal("transcode failed: %s", qPrintable(result.error->description()));
        });
        const double stall = runMeasuringStalls(transcoder, &VideoTranscoder::isTranscodingChanged);
        const double ownSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        runFfmpeg({"-i", source, "-c:v", "libx265", "-crf", "20", "-preset", "medium",
                   "-x265-params", "log-level=error", "-pix_fmt", "yuv420p10le", "-tag:v", "hvc1",
                   "-c:a", "copy", "-f", "mov", work.filePath(QStringLiteral("tool.mov"))});
        const double toolSeconds = timer.nsecsElapsed() / 1e9;

        state.counters["transcoder_fps"] = frames / ownSeconds;
        state.counters["ffmpeg_libx265_fps"] = frames / toolSeconds;
        state.counters["longest_stall_ms"] = stall;
    }
}
BENCHMARK(BM_TranscodeAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
