// The cost of the overlays at 1920 by 1080, each beside the passthrough effect pass (every
// effect off) over a still 1080p picture, in the same run and taking turns with it, so that the
// machine's load weighs on both alike: a particle step (clear, update and render of 5000
// particles into the 480 × 270 overlay), and a camera processing pass (a 640 × 480 camera
// picture, uploaded when new, keyed into the 640 × 360 overlay) in each processing mode. Each is
// timed from its call until the GPU has finished it.
// Run under an X server for OpenGL, e.g. with --benchmark_repetitions=5 for medians.
#include "platform/CameraFrame.h"
#include "sources/CameraOverlayTextureSource.h"
#include "sources/OverlayTextureSource.h"
#include "support/BenchDeck.h"
#include "support/BenchGpu.h"
#include "support/PassthroughPass.h"
#include "support/StillTextureSource.h"

#include <QOpenGLFunctions_4_3_Core>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

const QSize fullHd = PassthroughPass::size;
using Clock = BenchClock;

// Times `overlay` and the passthrough pass by turns; the counters say both and their ratio.
void measureBesidePassthrough(benchmark::State& state, const std::function<void()>& overlay) {
    auto* gl = gpu().gl;
    PassthroughPass passthrough;
    overlay();
    passthrough.draw();
    gl->glFinish();
    double overlayTotal = 0, passthroughTotal = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        overlay();
        gl->glFinish();
        overlayTotal += millisecondsSince(start);
        start = Clock::now();
        passthrough.draw();
        gl->glFinish();
        passthroughTotal += millisecondsSince(start);
    }
    const double frames = double(state.iterations());
    state.counters["overlayMs"] = overlayTotal / frames;
    state.counters["passthroughMs"] = passthroughTotal / frames;
    state.counters["ratio"] = overlayTotal / passthroughTotal;
}

void BM_ParticleStep(benchmark::State& state) {
    auto* gl = gpu().gl;
    if (!gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    OverlayTextureSource particles;
    particles.configure(gl);
    ParticleSettings settings;
    settings.density = float(state.range(0)) / 100.0f;
    particles.setSettings(settings);
    particles.setAudioLevels({0.5f, 0.4f, 0.3f, 0.4f});
    measureBesidePassthrough(state, [&] { particles.renderFrame(gl, fullHd); });
    state.SetLabel("density " + std::to_string(state.range(0)) + " %");
}
BENCHMARK(BM_ParticleStep)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraPass(benchmark::State& state) {
    auto* gl = gpu().gl;
    if (!gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    static const char* const modeNames[] = {"silhouette", "edges", "chroma key", "raw"};
    const float modeValues[] = {0, 0.33f, 0.66f, 1};
    CameraOverlayTextureSource camera;
    camera.configure(gl);
    CameraProcessParams params;
    params.mode = modeValues[state.range(0)];
    camera.setParams(params);
    auto picture = std::make_shared<const QImage>(
        StillTextureSource::testPattern({640, 480}).convertToFormat(QImage::Format_RGBA8888));
    qint64 serial = 0;
    // A new camera picture every pass, as at the camera's own rate on a 60 Hz output at worst.
    measureBesidePassthrough(state, [&] {
        camera.process(gl, CameraFrame{picture, ++serial}, fullHd);
    });
    state.SetLabel(modeNames[state.range(0)]);
}
BENCHMARK(BM_CameraPass)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
