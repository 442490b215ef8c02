/*
 * Checks the arithmetic that places the waveform bars, the minimap and the thumbnail strip,
 * comparing computed rectangles, times and colours with literal numbers. The functions are called
 * with plain sizes and times, so no window is opened. The minimap tests share a fixture whose
 * timeline points at the fixture's own events and layout; a test changes one of these members and
 * then draws again. Expected values are mostly compared exactly, so a changed gap, minimum size or
 * rounding shows up here.
 */
#include "render/EffectCategory.h"
#include "song-editor/preview/MinimapGeometry.h"
#include "song-editor/timeline/ThumbnailStripLayout.h"
#include "song-editor/timeline/WaveformBars.h"
#include "support/ChoreographyBuilders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sample value v lies at y = 16 - 16 × v in the 32-point band, so {0, 0.5} runs from 8 to 16.
// While buckets are at least a point wide, each bar leaves a gap of half a point: 400 / 100 = 4
// gives bars 3.5 wide. With more buckets than points the bars are one point wide and have no gap.
TEST(WaveformBarsTest, BarsSpanEachBucketAroundTheCentreLine) {
    struct Case {
        const char* name;
        std::vector<WaveformSample> samples;
        double width;
        qsizetype count;
        QRectF first;
    };
    std::vector<WaveformSample> rising(1000, {-0.25f, 0.25f});
    // The first column covers buckets 0 to 2.5, so bucket 2 still counts: its low of -1 puts the
    // bottom at 32 and its high of 0.5 puts the top at 8.
    rising[2] = {-1, 0.5f}; // the last bucket of the first column (2.5 buckets a point)
    const std::vector<Case> cases{
        {"silence still shows half a point", {{0, 0}}, 400, 1, QRectF(0, 16, 399.5, 0.5)},
        {"full scale fills the band", {{-1, 1}}, 400, 1, QRectF(0, 0, 399.5, 32)},
        {"a loud top half", {{0, 0.5f}}, 400, 1, QRectF(0, 8, 399.5, 8)},
        {"100 buckets over 400 points", std::vector<WaveformSample>(100, {-0.5f, 0.5f}), 400, 100,
         QRectF(0, 8, 3.5, 16)},
        {"1000 buckets over 400 points: one bar a point",
         std::vector<WaveformSample>(1000, {-1, 1}), 400, 400, QRectF(0, 0, 1, 32)},
        {"a column spans its buckets' lowest and highest", rising, 400, 400, QRectF(0, 8, 1, 24)},
    };
    for (const Case& c : cases) {
        const QList<QRectF> bars = WaveformBars::bars(c.samples, c.width, 32, 0, c.width);
        // Stops the test on a wrong count, because first() needs a list that isn't empty.
        ASSERT_EQ(bars.size(), c.count) << c.name;
        EXPECT_EQ(bars.first(), c.first) << c.name;
    }
    // Bucket 99 starts at 99 × 4 = 396 and ends at 396 + 3.5 = 399.5.
    const QList<QRectF> hundred =
        WaveformBars::bars(std::vector<WaveformSample>(100, WaveformSample{}), 400, 32, 0, 400);
    EXPECT_DOUBLE_EQ(hundred[1].left(), 4);
    EXPECT_DOUBLE_EQ(hundred[99].right(), 399.5);
    EXPECT_TRUE(WaveformBars::bars({}, 400, 32, 0, 400).isEmpty()) << "only the centre line";
    EXPECT_DOUBLE_EQ(WaveformBars::centreY(32), 16);
}

TEST(WaveformBarsTest, APaintGetsTheBarsReachingIntoItsStretchOnly) {
    // The stretch 101 to 119 touches buckets 25 to 29, which lie from 100 to 120. The limit of 7
    // leaves room for one more bar on each side.
    const std::vector<WaveformSample> hundred(100, {-0.5f, 0.5f}); // 4 points a bucket
    const QList<QRectF> bars = WaveformBars::bars(hundred, 400, 32, 101, 119);
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_LE(bars.first().left(), 101);
    EXPECT_GE(bars.last().right(), 119);
    EXPECT_LE(bars.size(), 7);

    // The stretch 100.5 to 110 is widened down to column 100 and stops before column 110, which
    // gives ten columns.
    const std::vector<WaveformSample> dense(100'000, {-1, 1}); // 250 buckets a point
    const QList<QRectF> columns = WaveformBars::bars(dense, 400, 32, 100.5, 110);
    ASSERT_EQ(columns.size(), 10);
    EXPECT_EQ(columns.first(), QRectF(100, 0, 1, 32));
    EXPECT_EQ(columns.last().left(), 109);
}

// A 60 s song on a 300 × 48 strip (5 points a second) with three effects in two categories;
// the canvas shows 800 points at 80 points a second: 10 s of the song.
class MinimapGeometryTest : public ::testing::Test {
protected:
    // Computes the picture anew on each call, so it reflects whatever the test has just changed in
    // the timeline or the layout.
    MinimapGeometry::Picture draw() const { return MinimapGeometry::picture(timeline, 300, 48); }

    QList<TrackGroup> layout{{EffectCategory::color, {"invert", "hueShift"}},
                             {EffectCategory::distortion, {"zoom"}}};
    QList<ChoreographyEvent> events{ChoreographyBuilders::event("zoom", 10, 4, {}),
                                    ChoreographyBuilders::event("hueShift", 0, 0.01, {}),
                                    ChoreographyBuilders::event("notAnEffect", 30, 2, {})};
    // Keeps the addresses of the two lists above, so assigning to layout is enough to change the
    // next picture. The playhead at 12 s lands at 12 × 5 = 60 on the strip.
    MinimapGeometry::Timeline timeline{60, 80, 12, 800, 0, &events, &layout};
};

TEST_F(MinimapGeometryTest, EventsLieInTheirEffectsRowsAtTheSongsScale) {
    const MinimapGeometry::Picture picture = draw();
    ASSERT_EQ(picture.bars.size(), 3);
    // Three rows share 48 points, 16 each with half a point left free. The event at 10 s for 4 s
    // becomes x 50 and width 20, in row 2 at y 32.
    EXPECT_EQ(picture.bars[0].rect, QRectF(50, 32, 20, 15.5));
    // 0.01 s would be 0.05 points wide; the width is raised to 1.5.
    EXPECT_EQ(picture.bars[1].rect, QRectF(0, 16, 1.5, 15.5)) << "a short event stays visible";
    EXPECT_EQ(picture.bars[2].rect, QRectF(150, 0, 10, 15.5)) << "outside the layout: row 0";
    // An effect outside every category is drawn as a style effect.
    EXPECT_EQ(picture.bars[0].color.rgb(),
              EffectCategory(EffectCategory::distortion).displayColor().rgb());
    EXPECT_NEAR(picture.bars[0].color.alphaF(), 0.7, 0.001);
    EXPECT_EQ(picture.bars[2].color.rgb(),
              EffectCategory(EffectCategory::style).displayColor().rgb());
    EXPECT_EQ(picture.playheadX, 60);
}

TEST_F(MinimapGeometryTest, RowsCountEveryEffectOfTheLayoutAndAtLeastOne) {
    // The repeated effect still takes up two rows: invert is row 0 and zoom is rows 1 and 2. The
    // height therefore stays 16 and the bar's top is 2 × 16 = 32.
    layout = {{EffectCategory::color, {"invert", "zoom"}}, {EffectCategory::distortion, {"zoom"}}};
    EXPECT_EQ(MinimapGeometry::rowNumbers(layout).value("zoom"), 2) << "the later row wins";
    EXPECT_DOUBLE_EQ(draw().bars[0].rect.top(), 32);

    layout.clear();
    for (const MinimapGeometry::Bar& bar : draw().bars)
        EXPECT_EQ(bar.rect.height(), 47.5) << "one row fills the strip";
}

TEST_F(MinimapGeometryTest, TheBoxShowsWhatTheCanvasShowsUnlessThatIsTheWholeSong) {
    EXPECT_EQ(draw().visibleBox, QRectF(0, 0, 50, 48));
    timeline.scrollOffset = 2400; // 30 s in
    EXPECT_EQ(draw().visibleBox, QRectF(150, 0, 50, 48));
    // 4600 / 80 = 57.5 s gives x 287.5; the full 50 points would end at 337.5, so 12.5 remain
    // before 300.
    timeline.scrollOffset = 4600; // near the end the box is cut at the strip's edge
    EXPECT_EQ(draw().visibleBox, QRectF(287.5, 0, 12.5, 48));

    timeline.scrollOffset = 0;
    timeline.zoomLevel = 800.0 / 60; // the canvas shows the whole song
    EXPECT_FALSE(draw().visibleBox);
}

TEST_F(MinimapGeometryTest, AnUnknownLengthDrawsNothing) {
    timeline.songDuration = 0;
    const MinimapGeometry::Picture picture = draw();
    EXPECT_TRUE(picture.bars.isEmpty());
    EXPECT_FALSE(picture.visibleBox);
    EXPECT_FALSE(picture.playheadX);
}

TEST(MinimapScrubTest, APressGivesTheTimeUnderItWithinTheSong) {
    struct Case {
        double x, width, duration;
        std::optional<double> time;
    };
    // The time is x / width × duration, held between 0 and the duration. A zero width or duration
    // gives no time at all, rather than 0.
    const std::vector<Case> cases{
        {150, 300, 60, 30},          {-20, 300, 60, 0},          {400, 300, 60, 60},
        {150, 300, 0, std::nullopt}, {150, 0, 60, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimapGeometry::timeAt(c.x, c.width, c.duration), c.time)
            << c.x << " of " << c.width << " over " << c.duration << " s";
}

TEST(ThumbnailStripLayoutTest, PicturesCoverTheirTwoSecondsAndFillTheirFrames) {
    EXPECT_EQ(ThumbnailStripLayout::frame(4, 80, 40), QRectF(320, 0, 160, 40));
    EXPECT_EQ(ThumbnailStripLayout::frame(0, 1, 40), QRectF(0, 0, 2, 40));
    struct Case {
        QSizeF image, frame;
        QRectF source;
    };
    // The source keeps the frame's aspect and is centred in the image. A 160 × 40 frame is 4:1, so
    // 200 points of width need 50 of height, and (80 - 50) / 2 = 15 is cut at the top.
    const std::vector<Case> cases{
        {{200, 80}, {160, 40}, {0, 15, 200, 50}}, // wider frame: top and bottom cropped
        {{160, 90}, {40, 40}, {35, 0, 90, 90}},   // square frame: the sides cropped
        {{160, 90}, {320, 180}, {0, 0, 160, 90}}, // same aspect: all of it
        {{0, 0}, {160, 40}, {0, 0, 0, 0}},        // no picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailStripLayout::fillSource(c.image, c.frame), c.source)
            << c.image.width() << "x" << c.image.height();
    // Half of the width 240 lies to the left of x 50: 50 - 120 = -70.
    EXPECT_EQ(ThumbnailStripLayout::hoverTopLeft(50, 240), QPointF(-70, 4))
        << "it may reach past the timeline's left edge";
}

} // namespace
