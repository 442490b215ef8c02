// Video decoding and upload, measured beside the ffmpeg tool on the same clip in the same run:
// decode-and-upload frames per second (software decoding) and the processor time it takes, on
// clips as cameras write them (CameraClip); the time of one VideoTextureSource frame() on the
// render thread; and resident memory over 10,000 pictures.
//
// Run under an X server for OpenGL, pinned to the cores ffmpeg may use too (taskset: the tool
// inherits them).
#include "platform/GpuContext.h"
#include "platform/HostClock.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "render/VideoFrameUploader.h"
#include "render/VideoTextureSource.h"
#include "support/BenchClip.h"
#include "support/ProcessorTime.h"

#include <QCoreApplication>
#include <QEventLoop>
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
#include <string>
#include <unistd.h>

namespace {

// The clips decoded, as cameras and editors write them: 1080p H.264 for 20 s, 1080p HEVC 10-bit
// and 2160p H.264 for 10 s each, 30 frames a second.
struct Clip {
    CameraClip camera;
    int frames() const { return camera.rate * camera.seconds; }
};

const std::map<QString, Clip> clips = {
    {"h264_1080p", {{"testsrc2=", {1920, 1080}, 30, 20, CameraClip::Codec::h264}}},
    {"hevc10_1080p", {{"testsrc2=", {1920, 1080}, 30, 10, CameraClip::Codec::hevc10}}},
    {"h264_2160p", {{"testsrc2=", {3840, 2160}, 30, 10, CameraClip::Codec::h264}}},
};

QString clipPath(const QString& name) {
    return clips.at(name).camera.path(name);
}

// The memory benchmark's many small pictures.
QString smallClipPath() {
    return benchClip("h264_320p_10000", "testsrc2=rate=30:size=320x180", "anullsrc", 334);
}

// ffmpeg decoding the clip and throwing the pictures away: its wall time ("rtime") and its
// processor time ("utime" + "stime"), as it reports them.
struct ToolRun {
    double seconds = 0;
    double processorSeconds = 0;
};

ToolRun ffmpegDecode(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-hide_banner", "-nostats", "-benchmark", "-i", path, "-an", "-f", "null", "-"});
    ffmpeg.waitForFinished(-1);
    const QString output =
        QString::fromUtf8(ffmpeg.readAllStandardOutput() + ffmpeg.readAllStandardError());
    const auto match =
        QRegularExpression("utime=([0-9.]+)s stime=([0-9.]+)s rtime=([0-9.]+)s").match(output);
    if (!match.hasMatch())
        return {};
    return {match.captured(3).toDouble(),
            match.captured(1).toDouble() + match.captured(2).toDouble()};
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

// The waits below sleep in the event loop until the player tells, as the program's main thread
// does: a loop polling for it would add to the processor time measured.

// A player with the clip opened and probed, nothing decoded yet.
std::shared_ptr<MediaPlayer> openedPlayer(const QString& path) {
    auto player = std::make_shared<MediaPlayer>([](const QByteArray&) { return nullptr; });
    auto item = std::make_shared<MediaItem>(path);
    QEventLoop loop;
    QObject::connect(item.get(), &MediaItem::statusChanged, &loop, &QEventLoop::quit);
    player->replaceCurrentItem(item);
    if (item->status() == MediaItem::Status::Unknown)
        loop.exec();
    return player;
}

// Stands an opened player at the start of the clip, its first picture decoded.
void preroll(MediaPlayer& player) {
    QEventLoop loop;
    bool isPrerolled = false;
    player.preroll(1.0, [&](bool) {
        isPrerolled = true;
        loop.quit();
    });
    if (!isPrerolled)
        loop.exec();
}

std::shared_ptr<MediaPlayer> prerolledPlayer(const QString& path) {
    auto player = openedPlayer(path);
    preroll(*player);
    return player;
}

// Takes every picture of a standing player in order and uploads it (without an uploader, lets
// it go, as ffmpeg's null output does): each picture is asked for at its own time, so none is
// skipped. The reader looks for the next picture every millisecond, as a render thread looks at
// each refresh (the decode thread decodes ahead into its queue meanwhile). Returns the number
// taken.
int decodeAndUploadAll(MediaPlayer& player, VideoFrameUploader* uploader, int frames,
                       const std::function<void(int)>& each = {}) {
    double next = 0;
    int taken = 0;
    std::optional<TextureFrame> shown;
    while (taken < frames) {
        const auto picture = player.frameForItemTime(next);
        if (!picture) {
            QThread::usleep(1000);
            continue;
        }
        if (uploader)
            shown = uploader->upload(*picture);
        next = picture->time + picture->duration * 1.5;
        ++taken;
        if (each)
            each(taken);
    }
    return taken;
}

// Rounds of ours and ffmpeg's taking turns; the counters are the medians. Our time runs from the
// opened and probed clip to the last picture uploaded, as ffmpeg's "rtime" runs from its opened
// input to the last frame decoded; the processor time is this process's over the same span
// against ffmpeg's own. Decoding alone (no upload) is ffmpeg's own work, like for like; with the
// upload it is what playing costs.
void measureDecoding(benchmark::State& state, const QString& name, bool uploads) {
    Gl gl(state);
    if (!gl.isValid())
        return;
    const QString path = clipPath(name);
    const int frames = clips.at(name).frames();
    std::vector<double> ours, reference, ratios, processorRatios;
    for (auto _ : state) {
        auto player = openedPlayer(path);
        VideoFrameUploader uploader(GpuContext::functions());
        const double start = HostClock::seconds();
        const double processorStart = processorSeconds();
        preroll(*player);
        decodeAndUploadAll(*player, uploads ? &uploader : nullptr, frames);
        GpuContext::functions()->glFinish();
        const double seconds = HostClock::seconds() - start;
        const double processor = processorSeconds() - processorStart;
        state.SetIterationTime(seconds);
        const ToolRun tool = ffmpegDecode(path);
        ours.push_back(frames / seconds);
        reference.push_back(tool.seconds > 0 ? frames / tool.seconds : 0);
        ratios.push_back(reference.back() > 0 ? ours.back() / reference.back() : 0);
        processorRatios.push_back(tool.processorSeconds > 0 ? processor / tool.processorSeconds
                                                            : 0);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["fps"] = median(ours);
    state.counters["ffmpeg_fps"] = median(reference);
    state.counters["ratio"] = median(ratios);
    state.counters["processor_ratio"] = median(processorRatios);
    state.counters["rounds_at_0.95"] = double(
        std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio >= 0.95; }));
}

const bool decodingRegistered = [] {
    const auto add = [](const std::string& name, const QString& clip, bool uploads) {
        benchmark::RegisterBenchmark(name.c_str(), measureDecoding, clip, uploads)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    };
    for (const char* clip : {"h264_1080p", "hevc10_1080p", "h264_2160p"}) {
        add(std::string("BM_DecodeAndUpload/") + clip, clip, true);
        add(std::string("BM_Decode/") + clip, clip, false);
    }
    return true;
}();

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
    const QString path = smallClipPath();
    double early = 0, late = 0;
    size_t sets = 0;
    for (auto _ : state) {
        auto player = prerolledPlayer(path);
        VideoFrameUploader uploader(GpuContext::functions());
        decodeAndUploadAll(*player, &uploader, 10000, [&](int taken) {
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
