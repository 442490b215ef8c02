/*
 * Stateless conversions between song time and content points, plus the limits for zooming and
 * following. Offsets and widths are in the same points.
 */
#include "song-editor/timeline/TimelineScale.h"

#include <algorithm>
#include <cmath>

double TimelineScale::clampZoom(double zoom) {
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

double TimelineScale::x(double seconds, double zoom) {
    return seconds * zoom;
}

double TimelineScale::timeAt(double x, double zoom, double songDuration) {
    // Applying the lower limit last gives 0 even for a negative duration.
    return std::max(std::min(x / zoom, songDuration), 0.0);
}

double TimelineScale::contentWidth(double songDuration, double zoom, double visibleWidth) {
    return std::max(songDuration * zoom, visibleWidth);
}

int TimelineScale::followMarkerIndex(double playhead, double songDuration) {
    if (!(songDuration > 0))
        return 0;
    const double slice = std::floor(playhead / songDuration * followMarkerCount);
    // A playhead at the very end gives 200, which is held at 199.
    return static_cast<int>(std::clamp(slice, 0.0, double(followMarkerCount - 1)));
}

bool TimelineScale::needsFollowScroll(double playheadX, double scrollOffset, double visibleWidth) {
    // With 600 visible from offset 0, x below 20 or above 510 asks for a scroll.
    return playheadX < scrollOffset + followLeadingMargin ||
           playheadX > scrollOffset + visibleWidth - followTrailingShare * visibleWidth;
}

std::optional<double> TimelineScale::fitZoom(double songDuration, double canvasWidth) {
    if (!(songDuration > 0) || !(canvasWidth > 0))
        return std::nullopt;
    // A canvas of 600 gives zoom 2 for 300 s; for 1200 s, 0.5 is raised to 1.
    return std::max(canvasWidth / songDuration, minimumZoom);
}
