// How often a player view draws, with display-link times given by the test.
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "render/FramePacer.h"
#include "render/RenderStats.h"
#include "render/SimplePlayerView.h"
#include "render/VideoEffect.h"
#include "render/VideoRenderer.h"
#include "render/VideoTextureSource.h"
#include "support/ClockedTextureSource.h"
#include "support/OffscreenGl.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

// Link times start far from 0, as host times do.
constexpr double linkStart = 86400.0;

VideoFrame grayPicture() {
    QImage image(16, 9, QImage::Format_RGBA8888);
    image.fill(Qt::gray);
    return StillTextureSource::picture(image);
}

std::shared_ptr<StillTextureSource> sourceAt(int preferredFPS) {
    auto source = std::make_shared<StillTextureSource>(grayPicture());
    source->setPreferredFPS(preferredFPS);
    source->setNeedsFPSUpdate(false);
    return source;
}

// Drives a view with the second of a link at `hertz` that starts `second` seconds after the
// link's start, and counts the refreshes that drew.
int drawsInOneSecond(OffscreenGl& context, SimplePlayerView& view, double hertz,
                     double second = 0) {
    int draws = 0;
    for (int refresh = 0; refresh < int(hertz); ++refresh) {
        if (view.displayLinkFired(context.gl(), linkStart + second + refresh / hertz, {16, 9}))
            ++draws;
        context.gl()->glFinish(); // the GPU keeps up, as it does between real refreshes
    }
    return draws;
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

// A view that shows the screen draws each clip frame on the refresh at which it becomes current:
// every frame, once, when the screen is fast enough (a 24 fps clip at 60 Hz in the 3:2 cadence),
// and every refresh when it is not. A preview draws at most every 1/30 s. The clip's frames do
// not start with the link's refreshes.
TEST(PlayerViewPacingTest, EveryClipFrameIsDrawnOnceWhenTheScreenIsFastEnough) {
    struct Case {
        bool isPreview;
        double clipFPS;
        double hertz;
        int draws;
    };
    const Case cases[] = {
        {false, 24, 60, 24},  {false, 25, 60, 25}, {false, 30, 60, 30},  {false, 50, 60, 50},
        {false, 60, 60, 60},  {false, 30, 50, 30}, {false, 48, 120, 48}, {false, 60, 50, 50},
        {false, 120, 60, 60}, {true, 60, 60, 30},  {true, 30, 60, 30},   {true, 24, 60, 24},
    };
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    for (const Case& c : cases) {
        auto clip =
            std::make_shared<ClockedTextureSource>(grayPicture(), c.clipFPS, linkStart - 0.005);
        clip->setPreferredFPS(VideoTextureSource::preferredFPSForFrameRate(float(c.clipFPS)));
        SimplePlayerView view({clip, {}, {}, true, c.isPreview, true, 1, false, {}});
        const int draws = drawsInOneSecond(context, view, c.hertz);
        const auto label = ::testing::Message() << (c.isPreview ? "preview " : "") << c.clipFPS
                                                << " fps at " << c.hertz << " Hz";
        EXPECT_EQ(draws, c.draws) << label;
        EXPECT_EQ(clip->framesHandedOut(), c.draws) << label << ": each frame drawn was new";
        view.releaseGpuResources(context.gl());
    }
}

// A picture that does not change is drawn once; while an effect is on it moves with time and is
// drawn again at the source's preferred pace; a change of the effects is drawn at once.
TEST(PlayerViewPacingTest, AStillPictureIsDrawnAgainOnlyWhileItMoves) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);
    SimplePlayerView view({sourceAt(31), manager, {}, true, false, true, 1, false, {}});

    EXPECT_EQ(drawsInOneSecond(context, view, 60), 1) << "nothing moves";
    manager->effect<InvertEffect>().setIsOn(true);
    EXPECT_TRUE(view.displayLinkFired(context.gl(), linkStart + 2, {16, 9}))
        << "an effect switched on is drawn at the next refresh";
    EXPECT_EQ(drawsInOneSecond(context, view, 60, 3), 30) << "every 1/31 s while an effect is on";
    manager->effect<InvertEffect>().setIsOn(false);
    EXPECT_EQ(drawsInOneSecond(context, view, 60, 5), 1) << "the effect going off, then nothing";
    view.releaseGpuResources(context.gl());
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
