// How soon an ISF song shows its picture: from the song's request for its scene until its first
// frame at 1920 by 1080 is finished by the GPU (the program loaded or compiled on the library's
// song thread, the frame drawn on this thread's context, as a render thread draws it).
//
// "DuringColdScan": the song asks as soon as the scan of a cold library (GeneratedISFLibrary,
// empty caches) has begun, for the shader listed last; scanRunning says whether the scan was
// still under way when the picture was there (1) or the song waited for it (0).
// "AfterWarmScan": a song's first play after a warm scan, its program taken from the cache.
// readyMs is the part until the scene is ready (the song starts then); the rest is the first
// frame, in which the driver compiles the program's drawing code for this context.
// Run under an X server for OpenGL.
#include "sources/ISFScene.h"
#include "sources/ISFShaderManager.h"
#include "sources/ISFTextureSource.h"
#include "support/BenchGpu.h"
#include "support/GeneratedISFLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const QSizeF fullHd(1920, 1080);

void waitUntilScanned(ISFShaderManager& manager) {
    while (manager.isScanning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Start {
    double readyMs = -1;
    double pictureMs = -1;
};

// From the request until the scene is ready, and until its first frame is finished; negative
// when none came.
Start timeToPicture(ISFShaderManager& manager, const QString& shader) {
    Start start;
    QElapsedTimer timer;
    timer.start();
    ISFSceneLoad load = manager.loadScene(shader);
    if (load.status == ISFSceneLoad::Status::compiling) {
        bool isFinished = false;
        const auto connection =
            QObject::connect(&manager, &ISFShaderManager::sceneFinished, [&](const QString& file) {
                isFinished = isFinished || file == load.file;
            });
        while (!isFinished && timer.elapsed() < 600'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QObject::disconnect(connection);
        load = manager.loadScene(shader);
    }
    if (!load.scene)
        return start;
    start.readyMs = double(timer.nsecsElapsed()) / 1e6;
    ISFTextureSource source(shader, load.scene);
    source.setup(gpu().gl);
    if (source.frame(0, fullHd))
        start.pictureMs = double(timer.nsecsElapsed()) / 1e6;
    return start;
}

void songStart(benchmark::State& state, bool duringColdScan) {
    if (!GeneratedISFLibrary::hasPrivateDriverCache() || !gpu().gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    static int run = 0;
    const QString last =
        QStringLiteral("Generated %1.fs").arg(GeneratedISFLibrary::shaderCount() - 1);
    double total = 0;
    double ready = 0;
    double scanRunning = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const GeneratedISFLibrary library(++run);
        auto manager = std::make_unique<ISFShaderManager>();
        manager->initialize();
        if (!duringColdScan) {
            waitUntilScanned(*manager);
            // The list as a later start finds it: the caches are warm.
            manager = std::make_unique<ISFShaderManager>();
            manager->initialize();
            waitUntilScanned(*manager);
        }
        state.ResumeTiming();
        const Start start = timeToPicture(*manager, last);
        if (start.pictureMs < 0) {
            state.SkipWithError("the song's shader did not draw");
            return;
        }
        state.SetIterationTime(start.pictureMs / 1000.0);
        total += start.pictureMs;
        ready += start.readyMs;
        scanRunning += manager->isScanning() ? 1 : 0;
    }
    const double runs = double(state.iterations());
    state.counters["ms"] = total / runs;
    state.counters["readyMs"] = ready / runs;
    if (duringColdScan)
        state.counters["scanRunning"] = scanRunning / runs;
    state.SetLabel(std::to_string(GeneratedISFLibrary::shaderCount()) + " shaders");
}

void BM_ISFSongStartDuringColdScan(benchmark::State& state) {
    songStart(state, true);
}
BENCHMARK(BM_ISFSongStartDuringColdScan)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_ISFSongStartAfterWarmScan(benchmark::State& state) {
    songStart(state, false);
}
BENCHMARK(BM_ISFSongStartAfterWarmScan)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
