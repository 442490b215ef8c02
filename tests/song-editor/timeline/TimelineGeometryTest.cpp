/*
 * Checks the arithmetic of the timeline: ruler ticks, grid lines, the scale between seconds and
 * points, and the rectangles and grips of event blocks. The functions take a zoom in points per
 * second, and the tick and line functions also take the song's length and the stretch to paint,
 * given in points. Most tests walk a table of inputs and expected values, with the input printed
 * on failure. The two helpers reduce a list of ticks to its labels or positions so that whole
 * sequences can be compared.
 */
#include "song-editor/timeline/EventBlockGeometry.h"
#include "song-editor/timeline/RulerTicks.h"
#include "song-editor/timeline/TimelineGridLines.h"
#include "song-editor/timeline/TimelineScale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The labels of the major ticks, in order.
QStringList labelsOf(const QList<RulerTick>& ticks) {
    QStringList labels;
    for (const RulerTick& tick : ticks)
        if (tick.isMajor)
            labels.append(tick.label);
    return labels;
}

// Takes every tick, minor ones included, unlike labelsOf.
QList<double> positionsOf(const QList<RulerTick>& ticks) {
    QList<double> positions;
    for (const RulerTick& tick : ticks)
        positions.append(tick.x);
    return positions;
}

} // namespace

// The steps are tried from the smallest up. At zoom 200 a step of 0.1 s is 20 points, too close,
// so 0.25 s with 50 points is taken; at 39 one second just misses 40, which gives 2 s. 60 s is the
// last step, used at zoom 0.5 although it is just 30 points there.
TEST(RulerTicks, TimeIntervalIsTheFirstAtLeastFortyPointsApart) {
    const struct {
        double zoom;
        double interval;
    } cases[] = {{400, 0.1}, {200, 0.25}, {80, 0.5}, {40, 1}, {39, 2},  {8, 5},
                 {4, 10},    {3, 15},     {2, 30},   {1, 60}, {0.5, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(RulerTicks::timeInterval(c.zoom), c.interval) << "zoom " << c.zoom;
}

// Values are cut, not rounded: 0.99 reads 0.9 and 59.9 reads 59s. Tenths are shown below one
// second, whole seconds below a minute, and minutes with two-digit seconds from 60 on.
TEST(RulerTicks, LabelsReadSecondsMinutesOrTenths) {
    const struct {
        double seconds;
        const char* label;
    } cases[] = {{0, "0.0"},    {0.5, "0.5"}, {0.99, "0.9"}, {1, "1s"},     {5, "5s"},
                 {59.9, "59s"}, {60, "1:00"}, {75, "1:15"},  {600, "10:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(RulerTicks::label(c.seconds), QString::fromUtf8(c.label)) << c.seconds;
}

TEST(RulerTicks, SecondsAtEightyPointsPerSecondTickEveryHalfSecondAndLabelEverySecond) {
    // The stretch runs 10 points past the song's end at 4800, so the last tick is included: 60 /
    // 0.5 + 1 = 121 ticks, of which 61 fall on whole seconds.
    const QList<RulerTick> ticks = RulerTicks::inSeconds(80, 60, 0, 4800 + 10);
    ASSERT_EQ(ticks.size(), 121);
    EXPECT_EQ(ticks[0], (RulerTick{0, true, "0.0"}));
    EXPECT_EQ(ticks[1], (RulerTick{40, false, {}}));
    EXPECT_EQ(ticks[2], (RulerTick{80, true, "1s"}));
    const QStringList labels = labelsOf(ticks);
    EXPECT_EQ(labels.size(), 61);
    EXPECT_EQ(labels[59], "59s");
    EXPECT_EQ(labels.last(), "1:00");
}

TEST(RulerTicks, SecondsAtTheZoomLimits) {
    // Ticks are 0.1 s apart here. Labels are cut to whole seconds, so a tick time even slightly
    // under 13 through rounding would read 12s.
    const QStringList fine = labelsOf(RulerTicks::inSeconds(400, 14, 0, 5610));
    EXPECT_EQ(fine[1], "1s");
    EXPECT_EQ(fine[5], "5s");
    EXPECT_EQ(fine[13], "13s");
    EXPECT_EQ(RulerTicks::inSeconds(400, 14, 0, 5610)[1].x, 40);

    // At one point a second the step is 60 s, and every second tick carries a label.
    const QList<RulerTick> coarse = RulerTicks::inSeconds(1, 600, 0, 610);
    EXPECT_EQ(positionsOf(coarse),
              (QList<double>{0, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
    EXPECT_EQ(labelsOf(coarse), (QStringList{"0.0", "2:00", "4:00", "6:00", "8:00", "10:00"}));
}

TEST(RulerTicks, SongLengthLimitsTheTicks) {
    // A length of zero still gives the tick at 0, whereas a negative length gives none.
    EXPECT_EQ(positionsOf(RulerTicks::inSeconds(80, 0, 0, 1000)), QList<double>{0});
    EXPECT_TRUE(RulerTicks::inSeconds(80, -1, 0, 1000).isEmpty());
    // The tick at exactly the song's end is drawn.
    EXPECT_EQ(positionsOf(RulerTicks::inSeconds(80, 1, 0, 1000)).last(), 80);
}

TEST(RulerTicks, OnlyTheTicksOfThePaintedStretchAreListed) {
    // Ticks are 40 points apart, so the first one from 390 on is number 10 at 400. Whether it is
    // major depends on its number from the song's start, not on its place in the list, hence the
    // label 5s.
    const QList<RulerTick> ticks = RulerTicks::inSeconds(80, 60, 390, 810);
    EXPECT_EQ(positionsOf(ticks),
              (QList<double>{400, 440, 480, 520, 560, 600, 640, 680, 720, 760, 800}));
    EXPECT_EQ(ticks[0].label, "5s");
}

// The length of a beat is 60 / tempo, so a missing, zero or negative tempo can't give a beat grid.
TEST(RulerTicks, BeatsCountOnlyInBeatsModeWithAPositiveTempo) {
    EXPECT_TRUE(RulerTicks::countsBeats(GridMode::beats, 120.0));
    EXPECT_FALSE(RulerTicks::countsBeats(GridMode::time, 120.0));
    EXPECT_FALSE(RulerTicks::countsBeats(GridMode::beats, std::nullopt));
    EXPECT_FALSE(RulerTicks::countsBeats(GridMode::beats, 0.0));
    EXPECT_FALSE(RulerTicks::countsBeats(GridMode::beats, -120.0));
}

TEST(RulerTicks, BeatsAtEightyPointsTickEveryBeatWithBarBeatLabels) {
    // A beat at 120 BPM is 0.5 s or 40 points, and a bar of four is 160. The song's 4 s end at
    // 320, inside the stretch, so the third bar's tick at the very end is listed.
    const QList<RulerTick> ticks = RulerTicks::inBeats(80, 4, 120, 4, 0, 330);
    EXPECT_EQ(positionsOf(ticks), (QList<double>{0, 40, 80, 120, 160, 200, 240, 280, 320}));
    EXPECT_EQ(labelsOf(ticks), (QStringList{"1|1", "2|1", "3|1"}));
    EXPECT_FALSE(ticks[1].isMajor);
}

TEST(RulerTicks, BeatsAtThirtyPointsTickEveryBarWithBareNumbers) {
    // A beat would be 15 points here, too narrow for the ruler, so it ticks per bar, 60 points
    // apart, and the labels drop the beat number.
    const QList<RulerTick> ticks = RulerTicks::inBeats(30, 4, 120, 4, 0, 130);
    EXPECT_EQ(positionsOf(ticks), (QList<double>{0, 60, 120}));
    EXPECT_EQ(labelsOf(ticks), (QStringList{"1", "2", "3"}));
}

TEST(RulerTicks, TicksCloserThanTwoPointsAreSkippedAndBarsStayLabelled) {
    const struct {
        double zoom;
        double bpm;
        int beatsPerBar;
    } cases[] = {{1, 999, 4}, {1, 999, 1}, {3, 999, 3}, {1, 1e9, 4}, {0.001, 60, 4}};
    // At zoom 1 and 999 BPM a bar of four is about 0.24 points, so whole bars are skipped until
    // ticks are 2 points apart. That bounds the list at 600 / 2 + 1 = 301 however high the tempo
    // is. At zoom 0.001 the whole song is 0.6 points and the tick at 0 must remain.
    for (const auto& c : cases) {
        const QList<RulerTick> ticks =
            RulerTicks::inBeats(c.zoom, 600, c.bpm, c.beatsPerBar, 0, 600);
        ASSERT_GT(ticks.size(), 0) << c.bpm;
        EXPECT_LE(ticks.size(), 301) << c.bpm;
        // The small allowance absorbs rounding in the computed positions.
        for (qsizetype i = 1; i < ticks.size(); ++i)
            ASSERT_GE(ticks[i].x - ticks[i - 1].x, 2 - 1e-9) << c.zoom << " " << c.bpm;
        for (const RulerTick& tick : ticks)
            ASSERT_TRUE(tick.isMajor && !tick.label.isEmpty());
    }
    // Even the largest step of 60 s is 0.6 points at this zoom, so the spacing rule has to widen
    // it for seconds too.
    const QList<RulerTick> seconds = RulerTicks::inSeconds(0.01, 6000, 0, 60);
    ASSERT_GE(seconds.size(), 2);
    EXPECT_GE(seconds[1].x - seconds[0].x, 2);
    EXPECT_FALSE(seconds[1].label.isEmpty());
}

TEST(TimelineGridLines, TimeLinesFollowTheRulerIntervalWithEveryFifthMajor) {
    // 3 s in steps of 0.5 s give seven lines. The fifth after the start, at 200, is major,
    // although the ruler's major ticks at this zoom are 80 points apart.
    const QList<GridLine> lines = TimelineGridLines::inSeconds(80, 3, 0, 1000);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], (GridLine{0, true}));
    EXPECT_EQ(lines[1], (GridLine{40, false}));
    EXPECT_EQ(lines[5], (GridLine{200, true}));
    EXPECT_EQ(TimelineGridLines::inSeconds(80, 0, 0, 1000).size(), 1);
}

TEST(TimelineGridLines, BeatLinesStayDenserThanTheRuler) {
    // At 30 points per second a beat of 120 BPM is 15 points: still a line each.
    const QList<GridLine> lines = TimelineGridLines::inBeats(30, 2, 120, 4, 0, 100);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], (GridLine{0, true}));
    EXPECT_EQ(lines[1], (GridLine{15, false}));
    EXPECT_EQ(lines[4], (GridLine{60, true}));
    // At 20 a beat is 10 points, a bar 40: a line per bar.
    EXPECT_EQ(TimelineGridLines::inBeats(20, 4, 120, 4, 0, 200).size(), 3);
}

TEST(TimelineGridLines, RowsStackHeadersAndTracksWithEveryOtherRowBanded) {
    const QList<TrackGroup> layout{
        {EffectCategory::color, {"invert", "hueShift", "colorWash"}},
        {EffectCategory::impact, {"zoompunch"}},
    };
    // A header is 24 points and a collapsed track 44: 24, 68, 112, 156, then the next header ends
    // at 180 and its track at 224. Banding counts afresh in each category; as the fourth track
    // overall, zoompunch would otherwise be banded too.
    const TrackRowGuides collapsed = TimelineGridLines::rows(layout, {});
    EXPECT_EQ(collapsed.categoryLines, (QList<double>{24, 180}));
    EXPECT_EQ(collapsed.trackLines, (QList<double>{68, 112, 156, 224}));
    EXPECT_EQ(collapsed.bands, (QList<TrackRowGuides::Band>{{68, 44}}));

    // An expanded track is 120 points high, so its line moves to 68 + 120 = 188 and everything
    // below it shifts by 76.
    const TrackRowGuides expanded = TimelineGridLines::rows(layout, {"hueShift"});
    EXPECT_EQ(expanded.trackLines, (QList<double>{68, 188, 232, 300}));
    EXPECT_EQ(expanded.bands, (QList<TrackRowGuides::Band>{{68, 120}}));

    const TrackRowGuides empty = TimelineGridLines::rows({}, {});
    EXPECT_TRUE(empty.categoryLines.isEmpty() && empty.trackLines.isEmpty() &&
                empty.bands.isEmpty());
}

TEST(TimelineScale, ContentIsNeverNarrowerThanTheCanvas) {
    // 10 s × 80 = 800 points, raised to the canvas width of 1000.
    EXPECT_EQ(TimelineScale::contentWidth(10, 80, 1000), 1000);
    EXPECT_EQ(TimelineScale::contentWidth(60, 80, 1000), 4800);
}

TEST(TimelineScale, TimeUnderThePointerStaysWithinTheSong) {
    const struct {
        double x;
        double zoom;
        double duration;
        double seconds;
    } cases[] = {{160, 80, 10, 2}, {900, 80, 10, 10}, {-5, 80, 10, 0}, {300, 80, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TimelineScale::timeAt(c.x, c.zoom, c.duration), c.seconds) << c.x;
    EXPECT_EQ(TimelineScale::x(2.5, 80), 200);
}

TEST(TimelineScale, ZoomStaysWithinOneToFourHundredAndFitHasNoUpperLimit) {
    EXPECT_EQ(TimelineScale::clampZoom(80 * 10), 400);
    EXPECT_EQ(TimelineScale::clampZoom(80 * 0.001), 1);
    EXPECT_EQ(TimelineScale::clampZoom(120), 120);
    // Fitting divides the width by the length: 1000 / 2 = 500 is kept although it lies above
    // clampZoom's limit, while 500 / 1000 = 0.5 is raised to 1. Without a length or a width there
    // is no fit.
    EXPECT_EQ(TimelineScale::fitZoom(2, 1000), 500);
    EXPECT_EQ(TimelineScale::fitZoom(1000, 500), 1);
    EXPECT_EQ(TimelineScale::fitZoom(0, 1000), std::nullopt);
    EXPECT_EQ(TimelineScale::fitZoom(10, 0), std::nullopt);
}

// The index is time / length × 200, held between 0 and 199. The song's end would give 200, one
// past the last slice, and a zero length gives 0 instead of dividing by it.
TEST(TimelineScale, FollowMarkersSliceTheSongIntoTwoHundred) {
    EXPECT_EQ(TimelineScale::followMarkerIndex(3, 0), 0);
    EXPECT_EQ(TimelineScale::followMarkerIndex(0, 10), 0);
    EXPECT_EQ(TimelineScale::followMarkerIndex(5, 10), 100);
    EXPECT_EQ(TimelineScale::followMarkerIndex(10, 10), 199);
    EXPECT_EQ(TimelineScale::followMarkerIndex(-1, 10), 0);
}

TEST(TimelineScale, FollowScrollsOnlyNearTheVisibleEdges) {
    // On a canvas 1000 wide the playhead may move from 20 to 850 points past the scroll offset,
    // both included, without a scroll. At offset 1000 that is 1020 to 1850.
    const struct {
        double playheadX;
        double scrollOffset;
        bool scrolls;
    } cases[] = {{19, 0, true},   {20, 0, false},     {850, 0, false},     {851, 0, true},
                 {1500, 0, true}, {1019, 1000, true}, {1500, 1000, false}, {1851, 1000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(TimelineScale::needsFollowScroll(c.playheadX, c.scrollOffset, 1000), c.scrolls)
            << c.playheadX << " at " << c.scrollOffset;
}

TEST(EventBlockGeometry, BlockSpansTheEventAtTheZoomOnePointInsideItsRow) {
    using Feedback = EventBlockGeometry::DragFeedback;
    // The feedback holds the distances of a move, of the leading edge and of the trailing edge, in
    // points. A leading drag of 30 moves the left side from 80 to 110 and cuts the width from 160
    // to 130. Widths stop at 4, while the left side follows the drag: after 300 it is 380, past
    // the old end at 240. A move isn't held at the song's start either, so x can be -120.
    const struct {
        double start;
        double duration;
        bool isExpanded;
        Feedback feedback;
        QRectF rect;
    } cases[] = {
        {1, 2, false, {}, {80, 69, 160, 42}},
        {1, 2, true, {}, {80, 69, 160, 118}},
        {0, 0.01, false, {}, {0, 69, 4, 42}},
        {1, 2, false, {40, 0, 0}, {120, 69, 160, 42}},
        {1, 2, false, {-200, 0, 0}, {-120, 69, 160, 42}},
        {1, 2, false, {0, 30, 0}, {110, 69, 130, 42}},
        {1, 2, false, {0, 300, 0}, {380, 69, 4, 42}},
        {1, 2, false, {0, 0, 20}, {80, 69, 180, 42}},
        {1, 2, false, {0, 0, -500}, {80, 69, 4, 42}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventBlockGeometry::rect(c.start, c.duration, 80, 68, c.isExpanded, c.feedback),
                  c.rect)
            << c.start << " " << c.duration;
}

TEST(EventBlockGeometry, EdgeStripsAreEightPointsAndShareANarrowBlock) {
    using Grip = EventBlockGeometry::Grip;
    // Each strip is 8 points or half the block, whichever is less, so a block 4 wide has two
    // strips of 2 and no body. A boundary belongs to the part on its right: 8 is body and 160 - 8
    // = 152 is already the trailing edge.
    const struct {
        double x;
        double width;
        Grip grip;
    } cases[] = {{0, 160, Grip::leadingEdge},    {7.9, 160, Grip::leadingEdge},
                 {8, 160, Grip::body},           {151.9, 160, Grip::body},
                 {152, 160, Grip::trailingEdge}, {159, 160, Grip::trailingEdge},
                 {1, 4, Grip::leadingEdge},      {2, 4, Grip::trailingEdge}};
    for (const auto& c : cases)
        EXPECT_EQ(EventBlockGeometry::gripAt(c.x, c.width), c.grip) << c.x << " of " << c.width;
}
