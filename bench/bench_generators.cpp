// The cost of a generator frame at 1920 by 1080 for each of the eight built-in generators, and
// beside it, in the same run and taking turns with it, the passthrough effect pass (every effect
// off) over a still 1080p picture, so that the machine's load weighs on both alike. A generator
// frame is timed from the dispatch until the GPU has finished it; frameCallMs is the render
// thread's own time in frame(), which waits for no GPU work where the driver runs compute
// asynchronously.
// Run under an X server for OpenGL, e.g. with --benchmark_repetitions=5 for medians.
#include "sources/GenerativeTextureSource.h"
#include "support/BenchGpu.h"
#include "support/PassthroughPass.h"
#include "support/StillTextureSource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>

#include <benchmark/benchmark.h>

namespace {

const QSize fullHd = PassthroughPass::size;

void BM_GeneratorFrame(benchmark::State& state) {
    auto* gl = gpu().gl;
    if (!gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    const GeneratorType type = allGeneratorTypes[size_t(state.range(0))];
    const auto source = GenerativeTextureSource::makeBuiltIn(type);
    source->setup(gl);
    source->setAudioLevels({0.5f, 0.4f, 0.3f, 0.4f});
    PassthroughPass passthrough;
    // The ring, the drawable and the pipelines are made outside the measurement.
    source->frame(0, fullHd);
    passthrough.draw();
    gl->glFinish();

    double generatorTotal = 0, callTotal = 0, passthroughTotal = 0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        benchmark::DoNotOptimize(source->frame(0, fullHd));
        callTotal += millisecondsSince(start);
        gl->glFinish();
        generatorTotal += millisecondsSince(start);

        start = BenchClock::now();
        passthrough.draw();
        gl->glFinish();
        passthroughTotal += millisecondsSince(start);
    }
    const double frames = double(state.iterations());
    state.counters["generatorMs"] = generatorTotal / frames;
    state.counters["frameCallMs"] = callTotal / frames;
    state.counters["passthroughMs"] = passthroughTotal / frames;
    state.counters["ratio"] = generatorTotal / passthroughTotal;
    state.SetLabel(rawValue(type).toStdString());
}
BENCHMARK(BM_GeneratorFrame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
