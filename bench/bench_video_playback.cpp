// Video decoding and upload, measured beside the ffmpeg tool on the same clip in the same run:
// decode-and-upload frames per second (software decoding), the time of one VideoTextureSource
// frame() on the render thread, and resident memory over 10,000 pictures.
//
// Run under an X server for OpenGL, e.g. with --benchmark_repetitions=5 for medians.
#include "platform/GpuContext.h"
#include "platform/HostClock.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "render/VideoFrameUploader.h"
#include "render/VideoTextureSource.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

struct Clip {
    QString arguments; // ffmpeg encoding arguments
    int frames;
};

const std::map<QString, Clip> clips = {
    {"h264_1080p", {"-s 1920x1080 -c:v libx264 -pix_fmt yuv420p", 150}},
    {"hevc10_1080p",
     {"-s 1920x1080 -c:v libx265 -pix_fmt yuv420p10le -x265-params log-level=error", 150}},
    {"h264_2160p", {"-s 3840x2160 -c:v libx264 -pix_fmt yuv420p", 60}},
    {"h264_320p_10000", {"-s 320x180 -c:v libx264 -pix_fmt yuv420p", 10000}},
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Makes the clip once per run (30 fps test picture in motion).
QString clipPath(const QString& name) {
    const QString path = folder().filePath(name + ".mp4");
    if (QFile::exists(path))
        return path;
    const Clip& clip = clips.at(name);
    QStringList arguments{"-v",
                          "error",
                          "-y",
                          "-f",
                          "lavfi",
                          "-i",
                          "testsrc2=rate=30:size=" + clip.arguments.split(' ')[1]};
    arguments << "-frames:v" << QString::number(clip.frames) << "-preset"
              << "ultrafast";
    arguments << clip.arguments.split(' ').mid(2) << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    ffmpeg.waitForFinished(-1);
    return path;
}

// ffmpeg's own decoding rate on the clip: frames / its "rtime".
double ffmpegFramesPerSecond(const QString& path, int frames) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-hide_banner", "-nostats", "-benchmark", "-i", path, "-f", "null", "-"});
    ffmpeg.waitForFinished(-1);
    const QString output =
        QString::fromUtf8(ffmpeg.readAllStandardOutput() + ffmpeg.readAllStandardError());
    const auto match = QRegularExpression("rtime=([0-9.]+)s").match(output);
    return match.hasMatch() ? frames / match.captured(1).toDouble() : 0;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A current 4.3 context on this thread for the uploads; without one the benchmark is skipped.
struct Gl {
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLContext> context;
    explicit Gl(benchmark::State& state) {
        surface.setFormat(GpuContext::renderFormat());
        surface.create();
        context = GpuContext::createRenderContext();
        if (!context || !context->makeCurrent(&surface)) {
            context.reset();
            state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        }
    }
    bool isValid() const { return context != nullptr; }
};

void waitFor(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
}

// A player with the clip opened and probed, nothing decoded yet.
std::shared_ptr<MediaPlayer> openedPlayer(const QString& path) {
    auto player = std::make_shared<MediaPlayer>([](const QByteArray&) { return nullptr; });
    auto item = std::make_shared<MediaItem>(path);
    player->replaceCurrentItem(item);
    waitFor([&] { return item->status() != MediaItem::Status::Unknown; });
    return player;
}

// Stands an opened player at the start of the clip, its first picture decoded.
void preroll(MediaPlayer& player) {
    bool isPrerolled = false;
    player.preroll(1.0, [&](bool) { isPrerolled = true; });
    waitFor([&] { return isPrerolled; });
}

std::shared_ptr<MediaPlayer> prerolledPlayer(const QString& path) {
    auto player = openedPlayer(path);
    preroll(*player);
    return player;
}

// Takes every picture of a standing player in order and uploads it: each picture is asked
// for at its own time, so none is skipped. Returns the number taken.
int decodeAndUploadAll(MediaPlayer& player, VideoFrameUploader& uploader, int frames,
                       const std::function<void(int)>& each = {}) {
    double next = 0;
    int taken = 0;
    std::optional<TextureFrame> shown;
    while (taken < frames) {
        const auto picture = player.frameForItemTime(next);
        if (!picture) {
            QThread::usleep(50);
            continue;
        }
        shown = uploader.upload(*picture);
        next = picture->time + picture->duration * 1.5;
        ++taken;
        if (each)
            each(taken);
    }
    return taken;
}

// Rounds of ours and ffmpeg's taking turns; the counters are the medians. Our time runs from the
// opened and probed clip to the last picture uploaded, as ffmpeg's "rtime" runs from its opened
// input to the last frame decoded.
void BM_DecodeAndUpload(benchmark::State& state, const QString& name) {
    Gl gl(state);
    if (!gl.isValid())
        return;
    const QString path = clipPath(name);
    const int frames = clips.at(name).frames;
    std::vector<double> ours, reference, ratios;
    for (auto _ : state) {
        auto player = openedPlayer(path);
        VideoFrameUploader uploader(GpuContext::functions());
        const double start = HostClock::seconds();
        preroll(*player);
        decodeAndUploadAll(*player, uploader, frames);
        GpuContext::functions()->glFinish();
        const double seconds = HostClock::seconds() - start;
        state.SetIterationTime(seconds);
        ours.push_back(frames / seconds);
        reference.push_back(ffmpegFramesPerSecond(path, frames));
        ratios.push_back(reference.back() > 0 ? ours.back() / reference.back() : 0);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["fps"] = median(ours);
    state.counters["ffmpeg_fps"] = median(reference);
    state.counters["ratio"] = median(ratios);
    state.counters["rounds_at_0.9"] = double(
        std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio >= 0.9; }));
}
BENCHMARK_CAPTURE(BM_DecodeAndUpload, h264_1080p, QString("h264_1080p"))
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndUpload, hevc10_1080p, QString("hevc10_1080p"))
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndUpload, h264_2160p, QString("h264_2160p"))
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// frame() of the video source on the render thread while a 1080p clip plays in real time, asked
// at 60 Hz as the display link does: median and 99th percentile of one call.
void BM_VideoTextureSourceFrame(benchmark::State& state) {
    Gl gl(state);
    if (!gl.isValid())
        return;
    const QString path = clipPath("h264_1080p");
    std::vector<double> durations;
    for (auto _ : state) {
        auto player = prerolledPlayer(path);
        VideoTextureSource source(player);
        source.setup(GpuContext::functions());
        player->play();
        const double start = HostClock::seconds();
        while (HostClock::seconds() - start < 4.5) {
            const double before = HostClock::seconds();
            benchmark::DoNotOptimize(source.frame(before, {1920, 1080}));
            GpuContext::functions()->glFlush();
            durations.push_back(HostClock::seconds() - before);
            QCoreApplication::processEvents();
            QThread::usleep(16667);
        }
    }
    std::sort(durations.begin(), durations.end());
    state.counters["median_ms"] = durations[durations.size() / 2] * 1000;
    state.counters["p99_ms"] = durations[size_t(double(durations.size()) * 0.99)] * 1000;
    state.counters["calls"] = double(durations.size());
}
BENCHMARK(BM_VideoTextureSourceFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory while 10,000 pictures are decoded and uploaded: after the first 1,000 and at
// the end (flat means no growth per picture).
void BM_ResidentMemoryOver10000Frames(benchmark::State& state) {
    Gl gl(state);
    if (!gl.isValid())
        return;
    const QString path = clipPath("h264_320p_10000");
    double early = 0, late = 0;
    size_t sets = 0;
    for (auto _ : state) {
        auto player = prerolledPlayer(path);
        VideoFrameUploader uploader(GpuContext::functions());
        decodeAndUploadAll(*player, uploader, 10000, [&](int taken) {
            if (taken == 1000)
                early = residentMegabytes();
            if (taken % VideoTextureSource::textureCacheFlushInterval == 0)
                uploader.flush();
        });
        late = residentMegabytes();
        sets = uploader.setCount();
    }
    state.counters["rss_after_1000_MB"] = early;
    state.counters["rss_after_10000_MB"] = late;
    state.counters["growth_MB"] = late - early;
    state.counters["texture_sets"] = double(sets);
}
BENCHMARK(BM_ResidentMemoryOver10000Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
