/*
 * Draws still pictures through a renderer into a small offscreen target and judges the result by
 * the pixels read back and by how often the source was asked. RendererBench ties context, clock,
 * target, source and renderer together; a test changes one of them, draws, and looks at the
 * counts, the pending frames or the effect block. The order of the draws matters, because a source
 * is set up at its first draw and a frame holds a slot until the GPU is done with it.
 */
#include "render/VideoRenderer.h"

#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "render/OverlayCompositeProvider.h"
#include "render/VideoEffect.h"
#include "support/EffectFields.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"
#include "support/OffscreenTarget.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

using PictureMeasure::rgb;

// The picture has a single colour, so a test can sample one pixel of the target without working
// out which part of the picture lands there.
VideoFrame solid(QColor colour) {
    QImage image(16, 9, QImage::Format_RGBA8888);
    image.fill(colour);
    return StillTextureSource::picture(image);
}

// A source that has nothing to show yet.
class EmptySource : public StillTextureSource {
public:
    EmptySource() : StillTextureSource(VideoFrame{}) {}
    std::optional<TextureFrame> frame(double hostTime, QSizeF size) override {
        // The base call keeps frameCount() and the other records going, so a test can tell that
        // the source was asked although it gave nothing.
        StillTextureSource::frame(hostTime, size);
        return std::nullopt;
    }
};

// Members are built in the order they are declared and destroyed in reverse. The target needs the
// context's functions and the renderer needs the source and the clock, so the renderer comes last
// and goes first, while the context outlives everything that uses it. Reordering the members would
// break this.
struct RendererBench {
    explicit RendererBench(std::shared_ptr<StillTextureSource> still =
                               std::make_shared<StillTextureSource>(solid(Qt::red)))
        : target(context.gl(), {32, 18}), source(std::move(still)),
          renderer(VideoRenderer::create(source, clock)) {}
    // GPU objects are released here, in the destructor's body, while all the members, the context
    // included, still exist.
    ~RendererBench() { renderer->releaseGpuResources(); }

    OffscreenGl context;
    // The renderer is created at time 10, which is the zero point for the elapsed time it reports.
    ManualClock clock{10.0};
    OffscreenTarget target;
    std::shared_ptr<StillTextureSource> source;
    std::unique_ptr<VideoRenderer> renderer;
};

} // namespace

TEST(VideoRendererTest, TheSharedGpuObjectsAreReadyOnThisMachine) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    EXPECT_EQ(VideoRenderer::gpuStatusMessage(), QStringLiteral("OpenGL is ready."));
}

TEST(VideoRendererTest, WithThreeFramesInFlightTheFourthIsDroppedAndThePictureStays) {
    RendererBench bench;
    bool isGpuDone = false;
    // The test decides when the GPU counts as done. While the flag is false no fence passes, so
    // the three draws below fill the slots whatever the real GPU's speed.
    bench.renderer->inFlightFrames().setCompletionCheck(
        [&](QOpenGLFunctions_4_3_Core*, GLsync) { return isGpuDone; });

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(bench.target.draw(*bench.renderer));
    EXPECT_EQ(bench.renderer->inFlightFrames().pendingCount(), 3);

    // The picture changes before the refused draw, so red in the target proves that nothing was
    // drawn, not merely that the same picture was drawn again.
    bench.source->setPicture(solid(Qt::blue));
    EXPECT_FALSE(bench.target.draw(*bench.renderer));
    EXPECT_EQ(rgb(bench.target.read(), 5, 5), (std::vector<int>{255, 0, 0}))
        << "the picture stays as it was";
    EXPECT_EQ(bench.source->frameCount(), 3) << "a dropped frame asks the source for nothing";

    isGpuDone = true;
    EXPECT_TRUE(bench.target.draw(*bench.renderer));
    // The three finished frames are cleared out when the new draw asks for a slot, and the new
    // frame then takes one itself, which leaves 1 and not 0 or 4.
    EXPECT_EQ(bench.renderer->inFlightFrames().pendingCount(), 1);
    EXPECT_EQ(rgb(bench.target.read(), 5, 5), (std::vector<int>{0, 0, 255}));
}

TEST(VideoRendererTest, FramesInFlightAreFreedWhenTheGpuIsDone) {
    RendererBench bench;
    int drawn = 0;
    // Twenty draws are far more than the three slots, and the completion check is the renderer's
    // own here, so a slot that was not given back would show up as a refused draw.
    for (int frame = 0; frame < 20; ++frame)
        drawn += bench.target.draw(*bench.renderer) ? 1 : 0;
    EXPECT_EQ(drawn, 20);
}

TEST(VideoRendererTest, AnEmptyOrInvisibleDrawableDrawsNothing) {
    RendererBench bench;
    EXPECT_FALSE(bench.renderer->draw(bench.target.framebuffer(), QSize(0, 0)));
    EXPECT_FALSE(bench.renderer->draw(bench.target.framebuffer(), QSize(32, 0)));
    bench.renderer->setIsVisible(false);
    EXPECT_FALSE(bench.target.draw(*bench.renderer));
    // Refused draws stop before the source is asked and before a slot is taken, so both counts
    // stay at zero.
    EXPECT_EQ(bench.source->frameCount(), 0);
    EXPECT_EQ(bench.renderer->inFlightFrames().pendingCount(), 0);
    EXPECT_EQ(rgb(bench.target.read(), 5, 5), (std::vector<int>{0, 0, 0}));
}

TEST(VideoRendererTest, ASourceWithoutAFrameFreesTheSlotAndDrawsNothing) {
    auto empty = std::make_shared<EmptySource>();
    RendererBench bench(empty);
    for (int frame = 0; frame < 5; ++frame)
        bench.target.draw(*bench.renderer);
    // Five draws exceed the three slots on purpose. If a draw without a frame kept its slot, the
    // fourth would be dropped and the count would stop at 3.
    EXPECT_EQ(empty->frameCount(), 5);
    EXPECT_EQ(bench.renderer->inFlightFrames().pendingCount(), 0);
}

TEST(VideoRendererTest, ASourceThatHasNoPictureAnyMoreLeavesTheDrawableEmpty) {
    RendererBench bench;
    bench.target.draw(*bench.renderer);
    bench.renderer->setTextureSource(std::make_shared<EmptySource>());
    bench.target.draw(*bench.renderer);
    // Alpha is compared too, unlike in the checks through rgb(): the target has to be cleared to
    // transparent, not just to black. A dropped frame, in contrast, leaves the old picture
    // standing.
    EXPECT_EQ(bench.target.read().pixel(5, 5), qRgba(0, 0, 0, 0))
        << "the earlier picture is gone; the deck adds nothing to the composite";
}

TEST(VideoRendererTest, ASourceIsSetUpOnceBeforeItsFirstFrame) {
    RendererBench bench;
    EXPECT_EQ(bench.source->setupCount(), 0) << "set up on the render thread, when first drawn";
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.source->setupCount(), 1);
    bench.renderer->setTextureSource(bench.source);
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.source->setupCount(), 1) << "the same source is not set up again";

    auto other = std::make_shared<StillTextureSource>(solid(Qt::green));
    bench.renderer->setTextureSource(other);
    EXPECT_EQ(other->setupCount(), 0);
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(other->setupCount(), 1);
    EXPECT_EQ(other->frameCount(), 1);
    EXPECT_EQ(rgb(bench.target.read(), 5, 5), (std::vector<int>{0, 255, 0}));
}

TEST(VideoRendererTest, ACachedOnlyRendererDrawsTheCachedFrameAndNeverPulls) {
    RendererBench bench;
    // Both renderers share one source and one clock, so the source's counts are the sum of what
    // the two of them ask for.
    auto viewer = VideoRenderer::create(bench.source, bench.clock);
    viewer->setUsesCachedFramesOnly(true);
    OffscreenTarget viewerTarget(bench.context.gl(), {32, 18});

    viewerTarget.draw(*viewer);         // nothing cached yet: the empty picture
    bench.target.draw(*bench.renderer); // the puller
    EXPECT_TRUE(viewerTarget.draw(*viewer));
    viewerTarget.draw(*viewer);
    EXPECT_EQ(bench.source->frameCount(), 1);
    EXPECT_EQ(bench.source->setupCount(), 1) << "only the puller sets the source up";
    // Three is the number of the viewer's draws, the first one without a result included. The
    // puller's draw adds nothing to this count.
    EXPECT_EQ(bench.source->cachedFrameCount(), 3);
    EXPECT_EQ(rgb(viewerTarget.read(), 5, 5), (std::vector<int>{255, 0, 0}));
    // The bench releases just its own renderer, so the viewer has to be released here, while the
    // context still exists.
    viewer->releaseGpuResources();
}

TEST(VideoRendererTest, TheSourceIsAskedForTheFrameOfThePresentationTime) {
    RendererBench bench;
    bench.renderer->setTargetPresentationTime(123.5);
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.source->lastHostTime(), 123.5);
    // Zero stands for no target time, and the renderer then falls back to the clock. The clock is
    // moved as well, so that its value cannot be mistaken for the one it started with.
    bench.renderer->setTargetPresentationTime(0);
    bench.clock.time = 42.25;
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.source->lastHostTime(), 42.25) << "no target time: now";
}

TEST(VideoRendererTest, TimeCountsFromTheRenderersCreation) {
    RendererBench bench;
    bench.clock.time = 12.5;
    bench.target.draw(*bench.renderer);
    // The clock started at 10 and now reads 12.5, which makes 2.5 seconds.
    EXPECT_FLOAT_EQ(bench.renderer->effectData().time, 2.5f);
}

TEST(VideoRendererTest, TheBlockFollowsTheEffectManagerAndKeepsItsValuesWhenItIsGone) {
    RendererBench bench;
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);
    manager->effect<ZoomEffect>().setIsOn(true);
    manager->effect<ZoomEffect>().setAmount(0.25f);
    bench.renderer->setEffectManager(manager);
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.renderer->effectData()[field("zoomIsOn")], 1.0f);
    EXPECT_EQ(bench.renderer->effectData()[field("zoomAmount")], 0.25f);
    // The next draw finds no manager to copy from and must leave the last copied values in the
    // block instead of going back to the defaults.
    manager.reset();
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(bench.renderer->effectData()[field("zoomAmount")], 0.25f);

    RendererBench withoutManager;
    withoutManager.target.draw(*withoutManager.renderer);
    const EffectUniforms defaults;
    const auto& block = withoutManager.renderer->effectData();
    EXPECT_EQ(block[field("zoomIsOn")], 0.0f);
    EXPECT_EQ(block[field("strobeDutyCycle")], defaults[field("strobeDutyCycle")]);
    EXPECT_EQ(block[field("vortexScale")], defaults[field("vortexScale")]);
    EXPECT_EQ(block[EffectCatalogue::reservedIndex], 0.0f);
}

TEST(VideoRendererTest, TheOverlayCompositeIsLaidOverThePicture) {
    // Half-transparent blue, premultiplied.
    struct Overlay : OverlayCompositeProvider {
        explicit Overlay(QOpenGLFunctions_4_3_Core* gl) : gl(gl) {
            const uint8_t pixel[4] = {0, 0, 128, 128};
            gl->glGenTextures(1, &texture);
            gl->glBindTexture(GL_TEXTURE_2D, texture);
            // Immutable storage with a single level makes the texture complete without mipmaps, so
            // it can be sampled with the default filters.
            gl->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1);
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        // Deleting the texture needs the context. The bench is declared before the overlay and
        // destroys its context last, so the context is still there.
        ~Overlay() override { gl->glDeleteTextures(1, &texture); }
        std::optional<GLuint> compositeTexture(const std::shared_ptr<EffectManager>& manager,
                                               int width, int height) override {
            // The arguments are recorded for the checks after the draw. The size expected is that
            // of the 32 by 18 target, not that of the 16 by 9 picture.
            hasManager = manager != nullptr;
            size = QSize(width, height);
            return texture;
        }
        bool hasCamera() const override { return true; }
        QOpenGLFunctions_4_3_Core* gl;
        GLuint texture = 0;
        bool hasManager = false;
        QSize size;
    };
    RendererBench bench;
    bench.target.draw(*bench.renderer);
    EXPECT_EQ(rgb(bench.target.read(), 5, 5), (std::vector<int>{255, 0, 0}))
        << "without an overlay the picture is untouched";

    auto overlay = std::make_shared<Overlay>(bench.context.gl());
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);
    bench.renderer->setEffectManager(manager);
    bench.renderer->setOverlayProvider(overlay);
    bench.target.draw(*bench.renderer);
    const auto drawn = rgb(bench.target.read(), 5, 5);
    // Premultiplied blending adds the overlay to the picture times (1 - alpha). With alpha
    // 128/255, red becomes 255 * 127/255 = 127 and blue 128 + 0 = 128; the tolerance of 1 allows
    // for rounding.
    EXPECT_NEAR(drawn[0], 127, 1);
    EXPECT_EQ(drawn[1], 0);
    EXPECT_NEAR(drawn[2], 128, 1);
    EXPECT_TRUE(overlay->hasManager);
    EXPECT_EQ(overlay->size, QSize(32, 18));
}
