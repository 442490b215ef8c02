// How often a player view draws, with display-link times given by the test.
#include "render/FramePacer.h"
#include "render/SimplePlayerView.h"
#include "render/VideoRenderer.h"
#include "support/OffscreenGl.h"
#include "support/StillTextureSource.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

// Drawn refreshes in one second of a link at `hertz` (its times start far from 0, as host
// times do).
int drawsPerSecond(FramePacer& pacer, double hertz) {
    const double start = 86400.0;
    int draws = 0;
    for (int refresh = 0; refresh < int(hertz); ++refresh)
        draws += pacer.shouldDraw(start + refresh / hertz) ? 1 : 0;
    return draws;
}

std::shared_ptr<StillTextureSource> sourceAt(int preferredFPS) {
    QImage image(16, 9, QImage::Format_RGBA8888);
    image.fill(Qt::gray);
    auto source = std::make_shared<StillTextureSource>(StillTextureSource::picture(image));
    source->setPreferredFPS(preferredFPS);
    source->setNeedsFPSUpdate(false);
    return source;
}

} // namespace

TEST(PlayerViewPacingTest, TheIntervalFollowsThePreferredRateOrThePreview) {
    const std::tuple<bool, int, double> cases[] = {
        {false, 60, 0},        {false, 120, 0},       {false, 0, 0},         {false, -5, 0},
        {false, 59, 1.0 / 59}, {false, 31, 1.0 / 31}, {false, 26, 1.0 / 26}, {false, 1, 1.0},
        {true, 60, 1.0 / 30},  {true, 0, 1.0 / 30},
    };
    for (const auto& [isPreview, fps, interval] : cases)
        EXPECT_DOUBLE_EQ(FramePacer::intervalFor(isPreview, fps), interval)
            << isPreview << " " << fps;
}

TEST(PlayerViewPacingTest, DrawsPerSecondFollowTheTableOfRates) {
    struct Case {
        bool isPreview;
        int preferredFPS;
        double hertz;
        int draws;
    };
    const Case cases[] = {
        {false, 60, 60, 60},   // every refresh
        {false, 120, 60, 60},  //
        {false, 60, 120, 120}, // a faster screen: still every refresh
        {false, 51, 60, 30},   // 48 and 50 fps clips: every second refresh
        {false, 31, 60, 30},   // 30 fps clips: every second refresh
        {false, 26, 60, 20},   // 25 fps clips: every third refresh
        {false, 25, 60, 20},   // 24 fps clips: every third refresh
        {false, 31, 50, 25},   // 30 fps clips at 50 Hz: every second refresh
        {true, 60, 60, 30},    // previews: every 1/30 s
        {true, 26, 60, 30},    //
        {true, 60, 120, 30},   //
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.setMinDrawInterval(FramePacer::intervalFor(c.isPreview, c.preferredFPS));
        EXPECT_EQ(drawsPerSecond(pacer, c.hertz), c.draws)
            << (c.isPreview ? "preview " : "") << c.preferredFPS << " at " << c.hertz << " Hz";
    }
}

TEST(PlayerViewPacingTest, AnIntervalOfZeroLeavesTheLastDrawTimeAlone) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.shouldDraw(5.0));
    EXPECT_EQ(pacer.lastDrawTime(), 0.0);
    pacer.setMinDrawInterval(0.04);
    EXPECT_TRUE(pacer.shouldDraw(5.0));
    EXPECT_EQ(pacer.lastDrawTime(), 5.0);
    EXPECT_FALSE(pacer.shouldDraw(5.02));
    EXPECT_EQ(pacer.lastDrawTime(), 5.0);
}

TEST(PlayerViewPacingTest, ANewRateIsTakenWhenTheSourceSaysItChanged) {
    OffscreenGl context;
    auto source = sourceAt(31);
    SimplePlayerView::Description description{source, {}, {}, true, false, true, 1, false, {}};
    SimplePlayerView view(description);
    EXPECT_DOUBLE_EQ(view.minDrawInterval(), 1.0 / 31);

    source->setPreferredFPS(26); // a new clip, the flag raised
    EXPECT_TRUE(source->needsFPSUpdate());
    view.update(description);
    EXPECT_DOUBLE_EQ(view.minDrawInterval(), 1.0 / 26);
    EXPECT_FALSE(source->needsFPSUpdate());

    source->setPreferredFPS(60);
    view.update(description);
    EXPECT_EQ(view.minDrawInterval(), 0.0);
    EXPECT_FALSE(source->needsFPSUpdate());

    // An interval of 0 is worked out again on every update, even without the flag.
    source->setPreferredFPS(31);
    source->setNeedsFPSUpdate(false);
    view.update(description);
    EXPECT_DOUBLE_EQ(view.minDrawInterval(), 1.0 / 31);

    // Without the flag a set interval stays.
    source->setPreferredFPS(51);
    source->setNeedsFPSUpdate(false);
    view.update(description);
    EXPECT_DOUBLE_EQ(view.minDrawInterval(), 1.0 / 31);
}

TEST(PlayerViewPacingTest, APreviewAlwaysPacesAtAThirtiethAndDrawsOnlyCachedFrames) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto source = sourceAt(60);
    // Another view pulls the source; the preview only shows what it has.
    auto puller = VideoRenderer::create(source);
    FramebufferTexture pullerTarget;
    pullerTarget.resize(context.gl(), {16, 9});
    puller->draw(pullerTarget.framebuffer(), pullerTarget.size());

    SimplePlayerView::Description description{source, {}, {}, true, true, true, 1, true, {}};
    SimplePlayerView preview(description);
    EXPECT_DOUBLE_EQ(preview.minDrawInterval(), 1.0 / 30);
    source->setPreferredFPS(120);
    preview.update(description);
    EXPECT_DOUBLE_EQ(preview.minDrawInterval(), 1.0 / 30);

    const int pulled = source->frameCount();
    const double start = 1000.0;
    for (int refresh = 0; refresh < 60; ++refresh) {
        preview.displayLinkFired(context.gl(), start + refresh / 60.0, {16, 9});
        context.gl()->glFinish(); // the GPU keeps up, as it does between real refreshes
    }
    EXPECT_EQ(source->cachedFrameCount(), 30);
    EXPECT_EQ(source->frameCount(), pulled) << "a preview never pulls";

    preview.releaseGpuResources(context.gl());
    puller->releaseGpuResources();
    pullerTarget.release(context.gl());
}
