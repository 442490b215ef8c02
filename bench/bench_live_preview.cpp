// The live preview beside the live output: how many pictures each draws a second (the preview
// is paced at 30 at the most) and how much time the main thread spends a second while a clip
// plays, with the preview shown and hidden.
//
// Run under an X server for OpenGL.
#include "detail-ui/PreviewView.h"
#include "output-ui/OutputView.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/CompositePublisher.h"
#include "render/EffectManager.h"
#include "render/PlayerSurface.h"

#include "support/EventLoopFor.h"
#include "support/ProcessorTime.h"
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// Counts the composites a surface draws; publishes nothing.
class CompositeCounter final : public CompositePublisher {
public:
    bool isPublishing() const override { return true; }
    void publish(QOpenGLFunctions_4_3_Core*, GLuint, QSize) override { ++count; }
    std::atomic<int> count{0};
};

// Runs the event loop for the given time; the main thread's CPU seconds spent meanwhile.
double runFor(double seconds) {
    const double start = processorSeconds(RUSAGE_THREAD);
    runEventLoopFor(seconds);
    return processorSeconds(RUSAGE_THREAD) - start;
}

} // namespace

static void BM_PreviewBesideLiveOutput(benchmark::State& state) {
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc2=size=1280x720:rate=30:duration=20"),
                       QStringLiteral("-c:v"), QStringLiteral("libx264"),
                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), clip});
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    VideoPlayerModel model(defaults);
    const auto effects = makeMainThreadShared<EffectManager>(defaults);
    const OutputLinks links{effects, nullptr};
    OutputWindowManager windowManager(defaults, model, links);
    model.editor().addVideoSongs(QUrl::fromLocalFile(clip), 60, true);

    windowManager.toggleOutput();
    if (!windowManager.isOutputVisible()) {
        state.SkipWithError("the output did not open");
        return;
    }
    const auto outputFrames = std::make_shared<CompositeCounter>();
    windowManager.outputView()->decks()->surface().setCompositePublisher(outputFrames);
    PreviewView preview(model, windowManager, effects);
    preview.resize(640, 400);
    preview.show();
    const auto previewFrames = std::make_shared<CompositeCounter>();
    preview.decks()->surface().setCompositePublisher(previewFrames);

    model.triggerNote(60);
    runFor(2); // the clip starts and both surfaces settle
    const double seconds = 5;
    for (auto _ : state) {
        outputFrames->count = 0;
        previewFrames->count = 0;
        const double shownCpu = runFor(seconds);
        state.counters["output_frames_per_s"] = outputFrames->count / seconds;
        state.counters["preview_frames_per_s"] = previewFrames->count / seconds;
        state.counters["preview_to_output"] =
            outputFrames->count ? double(previewFrames->count) / outputFrames->count : 0;
        state.counters["main_ms_per_s_preview_shown"] = shownCpu / seconds * 1000;
        preview.hide();
        runFor(1);
        previewFrames->count = 0;
        const double hiddenCpu = runFor(seconds);
        state.counters["preview_frames_per_s_hidden"] = previewFrames->count / seconds;
        state.counters["main_ms_per_s_preview_hidden"] = hiddenCpu / seconds * 1000;
        preview.show();
    }
    windowManager.toggleOutput();
}
BENCHMARK(BM_PreviewBesideLiveOutput)->Iterations(1)->Unit(benchmark::kSecond);
