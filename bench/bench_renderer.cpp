// The cost of drawing: the effect pass at 1920 by 1080 with every effect off and with all 24
// on (in the same run), the two-deck compositor, and how many frames of a clip a view draws on
// a display link.
#include "output/CorvanelTestPattern.h"
#include "output/FramePublisher.h"
#include "output/OutputStage.h"
#include "platform/FrameShare.h"
#include "render/DeckCompositor.h"
#include "render/EffectManager.h"
#include "render/FramebufferTexture.h"
#include "render/SimplePlayerView.h"
#include "render/VideoEffect.h"
#include "render/VideoTextureSource.h"
#include "support/BenchDeck.h"
#include "support/BenchGpu.h"
#include "support/ClockedTextureSource.h"
#include "support/StillTextureSource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

const QSize fullHd(1920, 1080);

// A 1080p video picture (8-bit video range, as most clips are), made once.
const VideoFrame& fullHdPicture() {
    static const VideoFrame picture = StillTextureSource::picture(
        StillTextureSource::testPattern(fullHd), VideoFrameLayout::Nv12, true, YCbCrMatrix::bt709);
    return picture;
}

// Every effect the shader draws on, at mid settings, impact effects mid-hit.
void switchAllEffectsOn(EffectManager& manager) {
    for (const QString& effectID : EffectManager::effectIDs()) {
        if (effectID == "particles" || effectID == "camera")
            continue;
        const auto effect = manager.effectWithID(effectID);
        for (const EffectParameter& parameter : effect->parameters())
            parameter.value.set(0.6f);
        effect->setIsOn(true);
    }
}

// One renderer over the 1080p picture drawing into its own 1080p drawable.
struct Deck : BenchDeck {
    explicit Deck(bool hasAllEffects) : BenchDeck(fullHdPicture(), fullHd) {
        if (hasAllEffects)
            switchAllEffectsOn(*manager);
    }
};

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    gpu().gl->glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool hasGpu(benchmark::State& state) {
    if (gpu().gl)
        return true;
    state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
    return false;
}

void BM_EffectPass(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    Deck deck(state.range(0) != 0);
    deck.draw();
    gpu().gl->glFinish();
    for (auto _ : state) {
        deck.draw();
        gpu().gl->glFinish();
    }
    state.SetLabel(state.range(0) ? "all 24 effects on" : "passthrough");
}
BENCHMARK(BM_EffectPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both passes taking turns within one run, so the machine's load weighs on both alike.
void BM_EffectPassRatio(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    Deck passthrough(false), allEffects(true);
    passthrough.draw();
    allEffects.draw();
    gpu().gl->glFinish();
    double passthroughTotal = 0, allEffectsTotal = 0;
    for (auto _ : state) {
        passthroughTotal += millisecondsOf([&] { passthrough.draw(); });
        allEffectsTotal += millisecondsOf([&] { allEffects.draw(); });
    }
    const double frames = double(state.iterations());
    state.counters["passthroughMs"] = passthroughTotal / frames;
    state.counters["allEffectsMs"] = allEffectsTotal / frames;
    state.counters["ratio"] = allEffectsTotal / passthroughTotal;
}
BENCHMARK(BM_EffectPassRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window's refresh with two decks: both effect passes, the composite, and the draw of the
// composite into the window's framebuffer (here another 1080p target).
void BM_TwoDeckCompositor(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    auto* gl = gpu().gl;
    Deck deckA(false), deckB(false);
    deckB.manager->hueShift().setIsOn(true);
    DeckCompositor compositor;
    FramebufferTexture composite, window;
    composite.resize(gl, fullHd);
    window.resize(gl, fullHd);
    const DeckCompositor::Layer layers[] = {{deckA.drawable.texture(), 1.0f, true, {}},
                                            {deckB.drawable.texture(), 0.5f, true, {}}};
    const bool drawsDecks = state.range(0) != 0;
    for (auto _ : state) {
        if (drawsDecks) {
            deckA.draw();
            deckB.draw();
        }
        compositor.compose(gl, layers, composite);
        compositor.present(gl, composite.texture(), window.framebuffer(), fullHd);
        gl->glFinish();
    }
    compositor.release(gl);
    composite.release(gl);
    window.release(gl);
    state.SetLabel(drawsDecks ? "two effect passes + composite + present"
                              : "composite + present only");
}
BENCHMARK(BM_TwoDeckCompositor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A clip at `fps` shown by a view on a simulated display link at `hertz` over a minute: drawn
// frames per clip frame, and the share of the clip's frames that reach the screen. The view is
// the output's (its pacer and renderer as the program runs them), drawing 16 by 9 pixels; the
// clip's frames do not start with the link's refreshes.
void BM_DrawnToSourceRatio(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    const double fps = double(state.range(0)), hertz = double(state.range(1)), seconds = 60;
    const double start = 86400;
    QImage image(16, 9, QImage::Format_RGBA8888);
    image.fill(Qt::gray);
    int draws = 0, shown = 0;
    for (auto _ : state) {
        auto clip = std::make_shared<ClockedTextureSource>(StillTextureSource::picture(image), fps,
                                                           start - 0.005);
        clip->setPreferredFPS(VideoTextureSource::preferredFPSForFrameRate(float(fps)));
        SimplePlayerView view({clip, {}, {}, true, false, true, 1, false, {}});
        draws = 0;
        for (int refresh = 0; refresh < int(hertz * seconds); ++refresh) {
            if (view.displayLinkFired(gpu().gl, start + refresh / hertz, {16, 9}))
                ++draws;
            gpu().gl->glFinish();
        }
        shown = clip->framesHandedOut();
        view.releaseGpuResources(gpu().gl);
    }
    state.counters["drawsPerSecond"] = draws / seconds;
    state.counters["drawnToSource"] = draws / (fps * seconds);
    state.counters["clipFramesShown"] = shown / (fps * seconds);
}
BENCHMARK(BM_DrawnToSourceRatio)
    ->ArgNames({"fps", "hertz"})
    ->Args({24, 60})
    ->Args({25, 60})
    ->Args({30, 60})
    ->Args({50, 60})
    ->Args({60, 60})
    ->Args({30, 50})
    ->Args({60, 50})
    ->Unit(benchmark::kMillisecond);

} // namespace

// One output frame of the live output: both decks drawn, composited, and drawn into the window
// through a perspective corner pin with a pinned overlay image (the test pattern's size).
void BM_OutputFrameWithCornerPin(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    auto* gl = gpu().gl;
    Deck deckA(false), deckB(false);
    DeckCompositor compositor;
    FramebufferTexture composite, window;
    composite.resize(gl, fullHd);
    window.resize(gl, fullHd);
    OutputStage stage;
    stage.setCorners({{0.03, 0.02}, {0.98, 0.05}, {0.01, 0.97}, {0.95, 0.99}});
    QImage pattern(fullHd, QImage::Format_RGBA8888_Premultiplied);
    pattern.fill(Qt::transparent);
    {
        QPainter painter(&pattern);
        CorvanelTestPattern::paint(painter, QSizeF(fullHd));
    }
    stage.setOverlays(pattern, QImage());
    const DeckCompositor::Layer layers[] = {{deckA.drawable.texture(), 1.0f, true, {}},
                                            {deckB.drawable.texture(), 0.5f, true, {}}};
    for (auto _ : state) {
        deckA.draw();
        deckB.draw();
        compositor.compose(gl, layers, composite);
        stage.present(gl, composite.texture(), window.framebuffer(), fullHd);
        gl->glFinish();
    }
    stage.release(gl);
    compositor.release(gl);
    composite.release(gl);
    window.release(gl);
}
BENCHMARK(BM_OutputFrameWithCornerPin)->Unit(benchmark::kMillisecond)->UseRealTime();

// What sharing adds to each output frame on the render thread: the read-back of the 1080p
// composite into a pixel buffer, and, once the GPU is done with it, mapping it and copying it
// into the share's buffer (the copy FrameShare::publish makes).
void BM_PublishComposite1080p(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    auto* gl = gpu().gl;
    FramebufferTexture composite;
    composite.resize(gl, fullHd);
    FramePublisher publisher;
    std::vector<uchar> shareBuffer(size_t(fullHd.width()) * fullHd.height() * 4);
    int delivered = 0;
    const FramePublisher::Delivery deliver = [&](const uchar* pixels, QSize size,
                                                 qsizetype stride) {
        FrameShare::packRows(shareBuffer.data(), stride, pixels, stride, stride, size.height(),
                             true);
        ++delivered;
    };
    for (auto _ : state) {
        publisher.publish(gl, composite.texture(), fullHd, deliver);
        gl->glFlush();
    }
    publisher.release(gl);
    composite.release(gl);
    state.counters["delivered"] = double(delivered) / double(state.iterations());
}
BENCHMARK(BM_PublishComposite1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
