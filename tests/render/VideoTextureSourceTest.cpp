/*
 * Plays generated clips through a silent player and checks what the texture source makes of them:
 * the preferred frame rate, whether there is something to show, the textures and their colours,
 * and the recycling of uploads. Tests that need textures create an offscreen context, call setup()
 * on the source, preroll an item and then pull frames by host time. Items open asynchronously, so
 * results that depend on an opened or failed item are waited for, while those due at once on an
 * item change are checked without waiting.
 */
#include "render/VideoTextureSource.h"
#include "platform/HostClock.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/OffscreenGl.h"
#include "support/WaitUntil.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Spec = ClipMaker::Spec;
using MediaTesting::silentPlayer;
using Format = ClipMaker::PixelFormat;

// Once this has succeeded the player is paused on its first picture, which the next frame() call
// is expected to deliver. A failed preroll is recorded but does not end the calling test.
void loadAndPreroll(MediaPlayer& player, const QString& path) {
    MediaTesting::load(player, path);
    EXPECT_TRUE(MediaTesting::preroll(player));
}

// The first sample of a texture, as integers of the texture's own precision.
std::vector<int> firstSample(QOpenGLFunctions_4_3_Core* gl, GLuint texture, GLenum format,
                             GLenum type, int components) {
    // The size is asked of the texture because glGetTexImage returns a whole level and the buffer
    // must hold all of it: 64 by 36 texels with 2 components need 4608 samples. The texture must
    // have at least one texel, as the first components are copied from the front.
    GLint width = 0, height = 0;
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    const size_t count = size_t(width) * size_t(height) * size_t(components);
    std::vector<int> sample;
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (type == GL_UNSIGNED_SHORT) {
        std::vector<uint16_t> data(count);
        gl->glGetTexImage(GL_TEXTURE_2D, 0, format, type, data.data());
        sample.assign(data.begin(), data.begin() + components);
    } else {
        std::vector<uint8_t> data(count);
        gl->glGetTexImage(GL_TEXTURE_2D, 0, format, type, data.data());
        sample.assign(data.begin(), data.begin() + components);
    }
    return sample;
}

} // namespace

TEST(VideoTextureSourceTest, PreferredFPSFollowsTheNominalFrameRate) {
    // The table pins the edges. Rates of zero and below give 30, the positive rates under 60 give
    // a whole number above the rate, and the result stops at 60. Small steps count: 50.5 gives 51,
    // but 50.6 gives 52.
    const std::pair<float, int> table[] = {
        {0, 30},     {-1, 30},     {24, 25},     {23.976f, 25}, {24.5f, 25}, {25, 26},
        {25.5f, 26}, {29.97f, 31}, {30, 31},     {30.5f, 31},   {48, 51},    {50, 51},
        {50.5f, 51}, {50.6f, 52},  {59.94f, 60}, {60, 60},      {120, 60}};
    for (const auto& [rate, expected] : table)
        EXPECT_EQ(VideoTextureSource::preferredFPSForFrameRate(rate), expected) << rate;
}

TEST(VideoTextureSourceTest, PreferredFPSIsReadFromEachNewItemAndRaisesTheUpdateFlag) {
    // The stream without a rate comes last, right after a clip that gives 60. Its 30 therefore
    // shows that the earlier item's rate is not carried over.
    const std::pair<QString, int> clipsAndRates[] = {
        {"24", 25},         {"25", 26},         {"30", 31},  {"48", 51},
        {"50", 51},         {"60", 60},         {"120", 60}, {"24000/1001", 25},
        {"30000/1001", 31}, {"60000/1001", 60}, {"raw", 30}};
    ClipMaker clips;
    auto player = silentPlayer();
    VideoTextureSource source(player);
    EXPECT_EQ(source.preferredFPS(), 30);
    EXPECT_FALSE(source.needsFPSUpdate()) << "a player without an item changes nothing";
    for (const auto& [rate, expected] : clipsAndRates) {
        SCOPED_TRACE(rate.toStdString());
        // A raw motion-JPEG stream names no frame rate.
        const QString path = rate == "raw" ? clips.make(Spec()
                                                            .codec(ClipMaker::Codec::Mjpeg)
                                                            .format(Format::Yuvj420p)
                                                            .container("mjpeg")
                                                            .seconds(0.2))
                                           : clips.make(Spec().rate(rate).seconds(0.2));
        player->replaceCurrentItem(std::make_shared<MediaItem>(path));
        EXPECT_TRUE(source.needsFPSUpdate()) << "raised at once on the item change";
        // The flag is lowered so that its second rise, when the rate is known, can be told from
        // the first one on the item change.
        source.setNeedsFPSUpdate(false);
        ASSERT_TRUE(waitUntil([&] { return source.needsFPSUpdate(); }))
            << "raised again when the rate is known";
        EXPECT_EQ(source.preferredFPS(), expected);
    }
}

TEST(VideoTextureSourceTest, HasNothingToShowExactlyWhileThePlayerHasNoItem) {
    ClipMaker clips;
    auto player = silentPlayer();
    VideoTextureSource source(player);
    EXPECT_TRUE(source.hasNothingToShow());
    player->replaceCurrentItem(std::make_shared<MediaItem>(clips.make(Spec().seconds(0.2))));
    // The answer depends on the item alone: no setup(), context or decoded picture is involved in
    // this test.
    EXPECT_FALSE(source.hasNothingToShow()) << "at once, before the item's first picture";
    player->replaceCurrentItem(nullptr);
    EXPECT_TRUE(source.hasNothingToShow());
}

TEST(VideoTextureSourceTest, AFailedItemKeepsThePreferredFPS) {
    ClipMaker clips;
    auto player = silentPlayer();
    VideoTextureSource source(player);
    loadAndPreroll(*player, clips.make(Spec().rate("60").seconds(0.2)));
    // The test first reaches 60, which differs from the initial 30, so a failed item that reset
    // the rate would be noticed.
    ASSERT_TRUE(waitUntil([&] { return source.preferredFPS() == 60; }));
    auto broken = std::make_shared<MediaItem>(clips.path("missing.mp4"));
    player->replaceCurrentItem(broken);
    ASSERT_TRUE(waitUntil([&] { return broken->status() == MediaItem::Status::Failed; }));
    // The condition never holds, so this waits out the full time. It gives a late update the
    // chance to arrive; without it the check below could pass merely by coming too early.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(source.preferredFPS(), 60);
}

TEST(VideoTextureSourceTest,
     GivesNoFrameBeforeTheFirstPictureOfEachItemAndTheCachedOneWhilePaused) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    ClipMaker clips;
    auto player = silentPlayer();
    VideoTextureSource source(player);
    source.setup(context.gl());
    EXPECT_FALSE(source.frame(HostClock::seconds(), {320, 180}).has_value());
    EXPECT_FALSE(source.cachedFrame().has_value());

    loadAndPreroll(*player, clips.make(Spec().seconds(0.5)));
    const auto first = source.frame(HostClock::seconds(), {320, 180});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(source.frameCount(), 1u);
    // The size is that of the clip, not the 320 by 180 asked for.
    EXPECT_EQ(first->size, QSizeF(64, 36));
    const auto again = source.frame(HostClock::seconds(), {320, 180});
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->texture, first->texture) << "the paused player shows its cached frame";
    // The count goes up for new pictures, not for calls: the second call returned the same texture
    // and left it at 1.
    EXPECT_EQ(source.frameCount(), 1u);
    EXPECT_EQ(source.cachedFrame()->texture, first->texture);

    // A new item shows nothing of the one before: not while it opens, nor once it failed.
    auto broken = std::make_shared<MediaItem>(clips.path(QStringLiteral("missing.mp4")));
    player->replaceCurrentItem(broken);
    // This is checked before any waiting, so the old item's cached picture has to be dropped by
    // the item change itself and not by the failure that follows.
    EXPECT_FALSE(source.frame(HostClock::seconds(), {320, 180}).has_value());
    EXPECT_FALSE(source.cachedFrame().has_value());
    ASSERT_TRUE(waitUntil([&] { return broken->status() == MediaItem::Status::Failed; }));
    EXPECT_FALSE(source.frame(HostClock::seconds(), {320, 180}).has_value());
    EXPECT_FALSE(source.cachedFrame().has_value());
}

TEST(VideoTextureSourceTest, AKnownColourReadsBackFromThePlanesOfEachFormat) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto* gl = context.gl();
    const QColor colour(200, 60, 30);
    // BT.601, as ffmpeg converts RGB to YCbCr.
    const double r = colour.red(), g = colour.green(), b = colour.blue();
    // For the colour (200, 60, 30) this gives about y = 98.4, cb = 89.4 and cr = 200.4 in full
    // range.
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    const double cb = 128 + (-0.168736 * r - 0.331264 * g + 0.5 * b);
    const double cr = 128 + (0.5 * r - 0.418688 * g - 0.081312 * b);
    const std::vector<double> fullRange{y, cb, cr};
    // Video range squeezes luma into 16 to 235 and chroma into 16 to 240, which turns the values
    // into about 100.5, 94.1 and 191.6. Luma moves by just 2, within the tolerance of 3 below, so
    // it is mainly cr, about 9 apart, that tells the two ranges apart.
    const std::vector<double> videoRange{16 + y * 219 / 255, 128 + (cb - 128) * 224 / 255,
                                         128 + (cr - 128) * 224 / 255};
    struct Case {
        Format format;
        ClipMaker::Codec codec;
        bool hasChroma;
        bool isVideoRange;
        bool isTenBit;
    };
    const Case cases[] = {
        {Format::Yuv420p, ClipMaker::Codec::H264, true, true, false},
        {Format::Yuvj420p, ClipMaker::Codec::H264, true, false, false},
        {Format::Yuv420p10, ClipMaker::Codec::Hevc, true, true, true},
        {Format::Rgb, ClipMaker::Codec::H264, false, false, false},
    };
    ClipMaker clips;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        auto player = silentPlayer();
        VideoTextureSource source(player);
        source.setup(gl);
        loadAndPreroll(
            *player,
            clips.make(Spec().seconds(0.2).colour(colour).format(c.format).codec(c.codec)));
        const auto frame = source.frame(HostClock::seconds(), {320, 180});
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->hasChroma(), c.hasChroma);
        EXPECT_EQ(frame->isVideoRange, c.isVideoRange);
        // The GPU must pass the upload's fence before it runs the readback commands that follow;
        // otherwise they could read a texture that is not filled yet. The call makes the GL server
        // wait, not this thread.
        gl->glWaitSync(frame->ready, 0, GL_TIMEOUT_IGNORED);
        // An RGB clip arrives as one texture with the colour itself, so it is compared directly
        // and the plane checks are skipped.
        if (!c.hasChroma) {
            const auto rgba = firstSample(gl, frame->texture, GL_RGBA, GL_UNSIGNED_BYTE, 4);
            EXPECT_NEAR(rgba[0], r, 4);
            EXPECT_NEAR(rgba[1], g, 4);
            EXPECT_NEAR(rgba[2], b, 4);
            continue;
        }
        const GLenum type = c.isTenBit ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE;
        // A sample as a fraction of its largest value, times the frame's code scale, is the
        // 8-bit value, whichever bits of the 16-bit samples carry a 10-bit one.
        const double scale = (c.isTenBit ? 65535.0 : 255.0) / frame->codeScale;
        const auto luma = firstSample(gl, frame->texture, GL_RED, type, 1);
        const auto chroma = firstSample(gl, frame->chromaTexture, GL_RG, type, 2);
        const auto& expected = c.isVideoRange ? videoRange : fullRange;
        EXPECT_NEAR(luma[0] / scale, expected[0], 3);
        EXPECT_NEAR(chroma[0] / scale, expected[1], 3);
        EXPECT_NEAR(chroma[1] / scale, expected[2], 3);
    }
    EXPECT_EQ(gl->glGetError(), GLenum(GL_NO_ERROR));
}

TEST(VideoTextureSourceTest, EverySixHundredthNewPictureRecyclesTheUploads) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    ClipMaker clips;
    auto player = silentPlayer();
    VideoTextureSource source(player);
    source.setup(context.gl());
    // Far more pictures than needed, so that a slow machine that skips some still gets 600.
    loadAndPreroll(*player, clips.make(Spec().rate("120").seconds(40.0).size(32, 18)));
    // The clip holds 40 * 120 = 4800 pictures. At triple speed it lasts about 13 seconds and 360
    // pictures fall due each second, so 600 of them take at least 1.7 seconds.
    player->setRate(3.0);
    bool hasFlushedEarly = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            source.frame(HostClock::seconds(), {320, 180});
            // An early flush has to be caught while polling, because the count has reached 600
            // once the wait is over. The |= keeps a hit from being overwritten by later rounds.
            hasFlushedEarly |= source.frameCount() < 600 && source.textureCacheFlushCount() > 0;
            return source.frameCount() >= 600;
        },
        60000));
    EXPECT_FALSE(hasFlushedEarly);
    EXPECT_EQ(source.textureCacheFlushCount(), 1u);
    EXPECT_LE(source.textureSetCount(), 2u) << "the recycled sets are gone";
}
