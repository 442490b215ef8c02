// The cost of a generator frame at 1920 by 1080 for each of the eight built-in generators: the
// dispatch until the GPU has finished it, and the render thread's own time in frame(), which
// never waits for the GPU.
// Run under an X server for OpenGL, e.g. with --benchmark_repetitions=5 for medians.
#include "platform/GpuContext.h"
#include "sources/GenerativeTextureSource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const QSizeF fullHd(1920, 1080);

// A current render context on the main thread for the whole program.
struct Gpu {
    Gpu() {
        surface.setFormat(GpuContext::renderFormat());
        surface.create();
        context = GpuContext::createRenderContext();
        if (context && context->makeCurrent(&surface))
            gl = GpuContext::functions();
    }
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLContext> context;
    QOpenGLFunctions_4_3_Core* gl = nullptr;
};

// Kept to the end of the process: the context must not outlive the application object.
Gpu& gpu() {
    static Gpu* const instance = new Gpu;
    return *instance;
}

bool hasGpu(benchmark::State& state) {
    if (gpu().gl)
        return true;
    state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
    return false;
}

void BM_GeneratorFrame(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    const GeneratorType type = allGeneratorTypes[size_t(state.range(0))];
    const auto source = GenerativeTextureSource::makeBuiltIn(type);
    source->setup(gpu().gl);
    source->setAudioLevels({0.5f, 0.4f, 0.3f, 0.4f});
    source->frame(0, fullHd); // the ring is made outside the measurement
    gpu().gl->glFinish();
    double callSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(source->frame(0, fullHd));
        callSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gpu().gl->glFinish();
    }
    state.counters["frameCallMs"] = 1000 * callSeconds / double(state.iterations());
    state.SetLabel(rawValue(type).toStdString());
}
BENCHMARK(BM_GeneratorFrame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
