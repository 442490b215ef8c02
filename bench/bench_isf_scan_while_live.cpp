// A cold scan of the ISF library in the program as it runs on stage: the application object with
// its main window, and either an ISF song playing on the live output (full screen: 1920 by 1080
// under Xvfb -screen 0 1920x1080x24) or the output off and nothing playing. The program starts
// with the song's shader alone in its library; then GeneratedISFLibrary's shaders (200 unless
// CORVANEL_BENCH_ISF_COUNT says otherwise), which no cache has seen, are written into it and
// scanned as an import scans them. The time runs from the scan's start until its list is
// published ("seconds").
//
// outputFps is what the output showed a second before the scan and during it. The thread
// counters say, by the threads' names, how many seconds a second they ran during the scan, and
// ("…Waiting") how many they were ready to run but waited for a processor: the GPU threads of
// the scan and of songs ("GpuWorkThread"), the render threads ("DisplayLink"), the software
// driver's rasteriser threads ("llvmpipe-"); "other" is what all the others ran, the scan's
// reading threads among them.
//
// Pinned to two processors, as a small stage machine has them:
//   CORVANEL_BENCH_ISF_COUNT=300 taskset -c 2,3 build/bin/bench_isf_scan_while_live
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "playback/VideoPlayerModel.h"
#include "render/RenderStats.h"
#include "sources/ISFShaderManager.h"
#include "support/BenchProgram.h"
#include "support/GeneratedISFLibrary.h"
#include "support/ThreadTimes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

constexpr int songNote = 60;

// Pictures the output shows a second over `seconds` of the event loop.
double outputFpsFor(double seconds) {
    const int64_t before = RenderStats::shared().frameCount();
    runEventLoopFor(seconds);
    return double(RenderStats::shared().frameCount() - before) / seconds;
}

void BM_ISFScanWhileLive(benchmark::State& state) {
    const bool isLive = state.range(0) != 0;
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchProgram program([](UserDefaults& store) {
            // The song: an animated field of noise, redrawn at every refresh.
            QDir().mkpath(ISFShaderManager::defaultStorageDirectory());
            GeneratedISFLibrary::writeShader(
                QDir(ISFShaderManager::defaultStorageDirectory()).filePath("Stage Song.fs"), 0, 0);
            // Nobody takes the output's frame counts but the benchmark.
            store.setBool(QStringLiteral("showSystemMonitor"), false);
        });
        CorvanelApp& app = program.app();
        ISFShaderManager& library = app.isfShaderManager();
        if (!BenchProgram::runEventsUntil(
                [&] {
                    return app.hasRunWiring() && library.isInitialized() && !library.isScanning();
                },
                120)) {
            state.SkipWithError("the ISF library never started (no OpenGL 4.3 under an X server?)");
            return;
        }
        double fpsBefore = 0;
        if (isLive) {
            VideoPlayerModel& model = app.videoModel();
            model.editor().addISFSong(QStringLiteral("Stage Song"), songNote, true);
            app.commands().playback().toggleOutput()->trigger();
            model.triggerNote(songNote);
            if (!BenchProgram::runEventsUntil([&] { return model.state().isPlaying(); }, 60) ||
                !app.windowManager().isOutputVisible()) {
                state.SkipWithError("the song did not play on the output");
                return;
            }
            outputFpsFor(2); // the song's first frames, drawn while the driver compiles its code
            fpsBefore = outputFpsFor(3);
        }
        GeneratedISFLibrary::write(++run);
        const QMap<QString, ThreadTime> threadsBefore = threadTimesByName();
        const int64_t framesBefore = RenderStats::shared().frameCount();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        library.scanShaders();
        if (!BenchProgram::runEventsUntil([&] { return !library.isScanning(); }, 3600)) {
            state.SkipWithError("the scan did not publish the library");
            return;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        state.PauseTiming();
        const QMap<QString, ThreadTime> threads = threadTimesSince(threadsBefore);
        const qsizetype failed = std::count_if(
            library.shaders().begin(), library.shaders().end(),
            [](const ISFShaderInfo& info) { return bool(info.compilationError); });
        state.counters["seconds"] = seconds;
        state.counters["listed"] = double(library.shaders().size());
        state.counters["failed"] = double(failed);
        state.counters["outputFpsBefore"] = fpsBefore;
        state.counters["outputFps"] =
            double(RenderStats::shared().frameCount() - framesBefore) / seconds;
        double other = 0;
        for (auto it = threads.begin(); it != threads.end(); ++it) {
            if (it.key() == "GpuWorkThread" || it.key() == "DisplayLink" ||
                it.key() == "llvmpipe-") {
                state.counters[it.key().toStdString()] = it->running / seconds;
                state.counters[it.key().toStdString() + "Waiting"] =
                    it->waitingForProcessor / seconds;
            } else {
                other += it->running;
            }
        }
        state.counters["other"] = other / seconds;
        if (isLive)
            app.commands().playback().toggleOutput()->trigger();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(GeneratedISFLibrary::shaderCount()) + " shaders, cold");
}

} // namespace

BENCHMARK(BM_ISFScanWhileLive)
    ->ArgNames({"live"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
