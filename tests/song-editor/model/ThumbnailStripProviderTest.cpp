/*
 * Checks the thumbnails taken from video files at three levels: the arithmetic for frame counts
 * and hover keys, the provider that loads the strip and caches hover frames, and the grabber that
 * decodes a single picture. Loading runs in the background, so tests wait for it, whereas a cached
 * hover frame is there as soon as the request returns. Hover times are rounded to half-second
 * keys, and those keys identify the cache entries.
 */
#include "song-editor/model/ThumbnailStripProvider.h"
#include "platform/media/VideoFrameGrabber.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ThumbnailStripShape, HasAFrameEveryTwoSecondsAndHoverKeysOnHalfSeconds) {
    // Duration / 2, rounded up: 5 gives 2.5 and so 3, 4 gives exactly 2, and 0.3 still gets one
    // frame.
    const std::vector<std::pair<double, int>> counts{{5, 3}, {4, 2}, {0.3, 1}};
    for (const auto& [duration, count] : counts)
        EXPECT_EQ(ThumbnailStripProvider::stripFrameCount(duration), count) << duration;
    // Time / 0.5, rounded to the nearest key with halves going up: 3.74 gives 7.48 and so 7, 3.75
    // gives 7.5 and so 8.
    const std::vector<std::pair<double, qint64>> keys{{3.74, 7}, {3.75, 8}, {0.24, 0}, {0.25, 1}};
    for (const auto& [time, key] : keys)
        EXPECT_EQ(ThumbnailStripProvider::hoverKey(time), key) << time;
}

TEST(ThumbnailStripProvider, MakesTheStripOfAFiveSecondClipInTimeOrder) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(5).size(320, 180));
    ThumbnailStripProvider provider;
    provider.loadThumbnails(QUrl::fromLocalFile(clip), std::nullopt, 5);
    // Loading is already reported when the call returns; otherwise the wait below could end before
    // the work had begun.
    EXPECT_TRUE(provider.isLoading());
    ASSERT_TRUE(waitUntil([&] { return !provider.isLoading(); }));
    const QList<ThumbnailStripProvider::Thumbnail>& strip = provider.thumbnails();
    ASSERT_EQ(strip.size(), 3);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(strip[id].id, id);
        EXPECT_EQ(strip[id].time, id * 2.0);
        // The height is the limit here: 320 × 80 / 180 = 142.2, cut to 142.
        EXPECT_EQ(strip[id].image.size(), QSize(142, 80)); // fits 200 × 80, aspect kept
    }
}

TEST(ThumbnailStripProvider, IgnoresALengthOfZero) {
    ThumbnailStripProvider provider;
    QSignalSpy changes(&provider, &ThumbnailStripProvider::thumbnailsChanged);
    // The length alone decides: with 0 there is no loading state and no signal.
    provider.loadThumbnails(QUrl::fromLocalFile(QStringLiteral("/nowhere.mp4")), std::nullopt, 0);
    EXPECT_FALSE(provider.isLoading());
    EXPECT_EQ(changes.count(), 0);
}

TEST(ThumbnailStripProvider, KeepsTheTwentyHoverFramesUsedLast) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(12));
    ThumbnailStripProvider provider;
    provider.loadThumbnails(QUrl::fromLocalFile(clip), std::nullopt, 12);
    // Waits until the requested time is the one shown before the next request goes out, so that
    // the order of use in the cache is certain.
    auto hover = [&](qint64 key) {
        provider.requestHoverThumbnail(double(key) * 0.5);
        return waitUntil([&] { return provider.hoverThumbnailTime() == double(key) * 0.5; });
    };
    // Fills the cache to its limit of 20 with keys 0 to 19, the oldest first.
    for (qint64 key = 0; key < 20; ++key)
        ASSERT_TRUE(hover(key)) << key;
    ASSERT_TRUE(hover(0)); // from the cache: now the most recently used
    EXPECT_FALSE(provider.isHoverRequestRunning());
    ASSERT_TRUE(hover(20)); // the 21st evicts key 1, the least recently used
    EXPECT_EQ(provider.hoverCacheOrder().size(), 20);
    // Key 0 was loaded first and would have gone had its second use not moved it to the end. That
    // leaves key 1 as the oldest.
    EXPECT_FALSE(provider.hoverCacheOrder().contains(1));
    EXPECT_TRUE(provider.hoverCacheOrder().contains(0));
    EXPECT_EQ(provider.hoverCacheOrder().last(), 20);

    // Clearing resets the frame on show, with -1 as the time for none, but keeps the cache. The
    // request below relies on that.
    provider.clearHover();
    EXPECT_EQ(provider.hoverThumbnailTime(), -1);
    EXPECT_TRUE(provider.hoverThumbnail().isNull());
    // 1.1 / 0.5 = 2.2 rounds to key 2, and the time reported is that of the key, 1.0. No wait
    // follows, because a cached frame is delivered within the call.
    provider.requestHoverThumbnail(1.1); // key 2, cached
    EXPECT_EQ(provider.hoverThumbnailTime(), 1.0);
    EXPECT_FALSE(provider.hoverThumbnail().isNull());
    EXPECT_FALSE(provider.isHoverRequestRunning());
}

TEST(VideoFrameGrabber, TurnsARotatedClipUpright) {
    ClipMaker clips;
    // Stored red on the left and blue on the right; ffmpeg shows it portrait, blue on top.
    const QString clip = clips.make(
        ClipMaker::Spec()
            .graph(QStringLiteral(
                "color=c=red:size=%1:rate=%2,drawbox=x=32:y=0:w=32:h=36:color=blue:t=fill"))
            .rotated(90));
    VideoFrameGrabber grabber(clip, ThumbnailStripProvider::hoverFrameSize, 0.25);
    const QImage frame = grabber.grab(0.5);
    // The picture is 64 × 36 as stored; turned by 90 degrees it measures 36 × 64, so the size
    // already shows whether the rotation was applied.
    ASSERT_EQ(frame.size(), QSize(36, 64));
    // Rows 4 and 59 lie well away from the color border at row 32, where scaling and compression
    // mix the colors. The limits below are loose for the same reason.
    const QColor top = frame.pixelColor(18, 4);
    const QColor bottom = frame.pixelColor(18, 59);
    EXPECT_GT(top.blue(), 200);
    EXPECT_LT(top.red(), 60);
    EXPECT_GT(bottom.red(), 200);
    EXPECT_LT(bottom.blue(), 60);
}

TEST(VideoFrameGrabber, GivesNothingForAFileThatIsNoVideo) {
    // Construction with an unusable path must succeed; the failure shows as a null image from the
    // grab.
    VideoFrameGrabber grabber(QStringLiteral("/nowhere/at/all.mp4"), QSize(200, 80), 0.5);
    EXPECT_TRUE(grabber.grab(0).isNull());
}

} // namespace
