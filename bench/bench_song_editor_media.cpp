// The song editor's media reading, beside the ffmpeg tool in the same run: the waveform signal
// of a 5-minute clip (mono, 44,100 samples a second) against `ffmpeg -i clip -ac 1 -ar 44100
// -f s16le -`, and the thumbnail strip of a 3-minute 1080p clip (one frame every 2 s, at most
// 200 × 80).
//
// Run with --benchmark_repetitions=3 for medians; the clips are made once per run.
#include "platform/media/MonoSampleReader.h"
#include "platform/media/VideoFrameGrabber.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "support/BenchClip.h"

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// Made once per run from a test picture and a stereo tone.
QString mediaClip(const QString& name, const QString& size, int seconds) {
    return benchClip(name, "testsrc2=rate=25:size=" + size,
                     "sine=frequency=440:sample_rate=48000,aformat=channel_layouts=stereo",
                     seconds);
}

// Seconds ffmpeg takes to write the same signal to nowhere.
double ffmpegWaveformSeconds(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-i", path, "-ac", "1", "-ar", "44100", "-f", "s16le", "-"});
    ffmpeg.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_WaveformOfFiveMinutes(benchmark::State& state) {
    const QString path = mediaClip("waveform_5min", "320x180", 300);
    const std::atomic<bool> never{false};
    size_t samples = 0;
    QElapsedTimer timer;
    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        timer.start();
        samples = MonoSampleReader::read(path, 300, never).size();
        ours += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
    }
    const double ffmpeg = ffmpegWaveformSeconds(path);
    state.counters["samples"] = double(samples);
    state.counters["ffmpeg_s"] = ffmpeg;
    state.counters["ours_over_ffmpeg"] = ours / runs / ffmpeg;
    state.counters["x_real_time"] = 300 / (ours / runs);
}
BENCHMARK(BM_WaveformOfFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ThumbnailStripOfThreeMinutes1080p(benchmark::State& state) {
    const QString path = mediaClip("strip_3min_1080p", "1920x1080", 180);
    const int count = ThumbnailStripProvider::stripFrameCount(180);
    int made = 0;
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        timer.start();
        VideoFrameGrabber grabber(path, ThumbnailStripProvider::stripFrameSize,
                                  ThumbnailStripProvider::stripTolerance);
        made = 0;
        for (int id = 0; id < count; ++id)
            made += grabber.grab(id * ThumbnailStripProvider::intervalSeconds).isNull() ? 0 : 1;
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["frames"] = made;
    state.counters["ms_per_frame"] = seconds * 1000 / double(state.iterations()) / count;
}
BENCHMARK(BM_ThumbnailStripOfThreeMinutes1080p)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HoverFrame1080p(benchmark::State& state) {
    const QString path = mediaClip("strip_3min_1080p", "1920x1080", 180);
    VideoFrameGrabber grabber(path, ThumbnailStripProvider::hoverFrameSize,
                              ThumbnailStripProvider::hoverTolerance);
    double time = 7.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grabber.grab(time));
        time = time > 170 ? 7.5 : time + 13.5;
    }
}
BENCHMARK(BM_HoverFrame1080p)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
