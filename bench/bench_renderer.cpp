// The cost of drawing: the effect pass at 1920 by 1080 with every effect off and with all 24
// on (in the same run), the pass with each effect on alone beside a plain textured full-screen
// pass, the two-deck compositor, and on an output window of 1920 by 1080 (buffer swap included):
// how many frames of a clip reach the screen, and what a camera clip costs for each picture
// shown. Run under an X server of at least that size.
#include "output-ui/CorvanelTestPattern.h"
#include "output/FramePublisher.h"
#include "output/OutputStage.h"
#include "platform/FrameShare.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/DeckCompositor.h"
#include "render/EffectManager.h"
#include "render/FramebufferTexture.h"
#include "render/PlayerSurface.h"
#include "render/RenderStats.h"
#include "render/SimplePlayerView.h"
#include "render/VideoEffect.h"
#include "render/VideoTextureSource.h"
#include "support/BenchClip.h"
#include "support/BenchDeck.h"
#include "support/BenchGpu.h"
#include "support/ClockedTextureSource.h"
#include "support/EventLoopFor.h"
#include "support/ProcessorTime.h"
#include "support/StillTextureSource.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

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
        warmUp();
    }
};

// The same renderer with one effect on, at mid settings, mid-hit.
struct OneEffectDeck : BenchDeck {
    explicit OneEffectDeck(const QString& effectID) : BenchDeck(fullHdPicture(), fullHd) {
        const auto effect = manager->effectWithID(effectID);
        for (const EffectParameter& parameter : effect->parameters())
            parameter.value.set(0.6f);
        effect->setIsOn(true);
        warmUp();
    }
};

// What a full-screen pass costs at the least: one quad that samples a 1080p RGBA picture into a
// 1080p drawable, and nothing else.
class PlainTexturedPass {
public:
    PlainTexturedPass() {
        auto* gl = gpu().gl;
        QString error;
        const auto vertex = ShaderLibrary::source("vertex_passthrough.vert", &error);
        program_ = vertex ? ShaderProgram::build({{"vertex_passthrough.vert", *vertex},
                                                  {"plain.frag", fragmentSource}},
                                                 &error)
                          : nullptr;
        const QImage picture = StillTextureSource::testPattern(fullHd);
        gl->glGenTextures(1, &texture_);
        gl->glBindTexture(GL_TEXTURE_2D, texture_);
        gl->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, fullHd.width(), fullHd.height());
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, fullHd.width(), fullHd.height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, picture.constBits());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glGenVertexArrays(1, &vertexArray_);
        drawable_.resize(gl, fullHd);
    }
    ~PlainTexturedPass() {
        auto* gl = gpu().gl;
        gl->glDeleteTextures(1, &texture_);
        gl->glDeleteVertexArrays(1, &vertexArray_);
        drawable_.release(gl);
    }

    bool isValid() const { return program_ != nullptr; }
    void draw() {
        auto* gl = gpu().gl;
        gl->glBindFramebuffer(GL_FRAMEBUFFER, drawable_.framebuffer());
        gl->glViewport(0, 0, fullHd.width(), fullHd.height());
        gl->glUseProgram(program_->id());
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, texture_);
        gl->glBindVertexArray(vertexArray_);
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl->glBindVertexArray(0);
    }

private:
    static constexpr const char* fragmentSource =
        "#version 430 core\n"
        "in vec2 texCoord;\n"
        "out vec4 fragColour;\n"
        "layout(binding = 0) uniform sampler2D frameTexture;\n"
        "void main() { fragColour = vec4(texture(frameTexture, texCoord).rgb, 1.0); }\n";

    std::unique_ptr<ShaderProgram> program_;
    GLuint texture_ = 0;
    GLuint vertexArray_ = 0;
    FramebufferTexture drawable_;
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

// The effect pass beside the plain textured pass, all in one run taking turns round by round:
// with every effect off, with each of the 24 on alone, and with all on. Each counter is that
// pass's time per frame divided by the plain pass's.
void BM_EffectPassCost(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    PlainTexturedPass plain;
    if (!plain.isValid()) {
        state.SkipWithError("the plain pass's program could not be built");
        return;
    }
    struct Measured {
        std::string name;
        std::unique_ptr<BenchDeck> deck;
        double total = 0;
    };
    std::vector<Measured> passes;
    passes.push_back({"passthrough", std::make_unique<Deck>(false)});
    for (const QString& effectID : EffectManager::effectIDs())
        if (effectID != "particles" && effectID != "camera")
            passes.push_back({effectID.toStdString(), std::make_unique<OneEffectDeck>(effectID)});
    passes.push_back({"all24", std::make_unique<Deck>(true)});
    plain.draw();
    gpu().gl->glFinish();

    double plainTotal = 0;
    for (auto _ : state) {
        plainTotal += millisecondsOf([&] { plain.draw(); });
        for (Measured& pass : passes)
            pass.total += millisecondsOf([&] { pass.deck->draw(); });
    }
    const double rounds = double(state.iterations());
    state.counters["plainMs"] = plainTotal / rounds;
    double worstSingle = 0;
    for (const Measured& pass : passes) {
        const double ratio = pass.total / plainTotal;
        state.counters[pass.name] = ratio;
        if (pass.name != "passthrough" && pass.name != "all24")
            worstSingle = std::max(worstSingle, ratio);
    }
    state.counters["worstSingle"] = worstSingle;
}
BENCHMARK(BM_EffectPassCost)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window's refresh with two decks: both effect passes, the composite, and the draw of the
// composite into the window's framebuffer (here another 1080p target).
void BM_TwoDeckCompositor(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    auto* gl = gpu().gl;
    Deck deckA(false), deckB(false);
    deckB.manager->effect<HueShiftEffect>().setIsOn(true);
    deckB.warmUp();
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

// An output surface of 1920 by 1080 on the display (as the output window is, the buffer swap
// included) showing `source` alone for `seconds`: the pictures it showed and the source frames it
// missed (the monitor's counts), and this process's processor seconds over the span.
struct OutputRun {
    int64_t shown = 0;
    int64_t missed = 0;
    double processorSeconds = 0;
};

OutputRun showOnOutput(std::shared_ptr<TextureSource> source, double seconds,
                       const std::function<void()>& start = {}) {
    SimplePlayerView::Description deck;
    deck.textureSource = std::move(source);
    PlayerSurface output({deck}, false);
    output.resize(fullHd);
    output.show();
    while (!output.isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (start) {
        start();
        output.updateDecks({deck}); // wakes the surface if it rested on nothing to show
    }
    runEventLoopFor(1.0); // the first pictures and the surface's first refreshes
    RenderStats& stats = RenderStats::shared();
    stats.takeFrameCount();
    stats.takeDroppedCount();
    const double processorStart = processorSeconds();
    runEventLoopFor(seconds);
    OutputRun run{stats.takeFrameCount(), stats.takeDroppedCount(),
                  processorSeconds() - processorStart};
    output.shutdown();
    return run;
}

// A clip at `fps` on the output at the screen's refresh rate for ten seconds: the share of the
// clip's frames that reach the screen. Every frame of the clip is a 1080p picture uploaded anew,
// decoding aside.
void BM_DrawnToSourceRatio(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    const double fps = double(state.range(0)), seconds = 10;
    OutputRun run;
    for (auto _ : state) {
        auto clip =
            std::make_shared<ClockedTextureSource>(fullHdPicture(), fps, HostClock::seconds());
        clip->setPreferredFPS(VideoTextureSource::preferredFPSForFrameRate(float(fps)));
        run = showOnOutput(clip, seconds);
    }
    state.counters["shownPerSecond"] = double(run.shown) / seconds;
    state.counters["clipFramesShown"] = double(run.shown) / (fps * seconds);
}
BENCHMARK(BM_DrawnToSourceRatio)
    ->ArgNames({"fps"})
    ->Arg(24)
    ->Arg(25)
    ->Arg(30)
    ->Arg(50)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A 1080p30 H.264 camera clip playing on the output, decoding included, for ten seconds: the
// pictures that reach the screen each second, the frames the output missed, and the processor
// time of the whole process for each picture shown.
void BM_OutputPlaysACameraClip(benchmark::State& state) {
    if (!hasGpu(state))
        return;
    const double seconds = 10;
    const QString path = CameraClip().path(QStringLiteral("camera_1080p30"));
    OutputRun run;
    for (auto _ : state) {
        auto player = std::make_shared<MediaPlayer>([](const QByteArray&) { return nullptr; });
        auto source = makeMainThreadShared<VideoTextureSource>(player);
        run = showOnOutput(source, seconds, [&] {
            player->replaceCurrentItem(std::make_shared<MediaItem>(path));
            player->play();
        });
    }
    state.counters["shownPerSecond"] = double(run.shown) / seconds;
    state.counters["missedPerSecond"] = double(run.missed) / seconds;
    state.counters["processorSecondsPerShownFrame"] =
        run.shown > 0 ? run.processorSeconds / double(run.shown) : 0;
}
BENCHMARK(BM_OutputPlaysACameraClip)->Iterations(1)->Unit(benchmark::kMillisecond);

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
