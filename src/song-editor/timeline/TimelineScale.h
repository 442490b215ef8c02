#pragma once

#include <optional>

// Where times lie on the song editor's timeline: x = seconds × zoom, the zoom in points per
// second. The timeline's content is at least as wide as the visible canvas, and the playhead
// follows within 200 equal slices of the song so that following costs little while it plays.
class TimelineScale {
public:
    static constexpr double minimumZoom = 1;
    static constexpr double maximumZoom = 400;
    static constexpr int followMarkerCount = 200;
    // The playhead may come this close to the visible area's leading edge before it scrolls…
    static constexpr double followLeadingMargin = 20;
    // …and this share of the visible width close to its trailing edge.
    static constexpr double followTrailingShare = 0.15;

    // A zoom the pinch and the wheel may set: within 1…400.
    static double clampZoom(double zoom);
    static double x(double seconds, double zoom);
    // The song's time under x, kept within 0…songDuration.
    static double timeAt(double x, double zoom, double songDuration);
    // The song's length in points, or the visible width when that is larger.
    static double contentWidth(double songDuration, double zoom, double visibleWidth);
    // The slice of the song (0…199) the playhead is in; 0 for a song without length.
    static int followMarkerIndex(double playhead, double songDuration);
    // True when the playhead at `playheadX` lies too near an edge of (or outside) the visible
    // area that starts at `scrollOffset` and is `visibleWidth` wide.
    static bool needsFollowScroll(double playheadX, double scrollOffset, double visibleWidth);
    // The zoom that shows the whole song in the canvas, never below 1 and without an upper
    // limit; none for a song or canvas without length.
    static std::optional<double> fitZoom(double songDuration, double canvasWidth);
};
