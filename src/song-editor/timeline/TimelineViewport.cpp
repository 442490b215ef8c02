/*
 * Stores each value as given and announces it, even when it equals the old one. Callers therefore
 * do the clamping, and a handler that sets the same value again from its signal would call itself
 * without end.
 */
#include "song-editor/timeline/TimelineViewport.h"

void TimelineViewport::setZoomLevel(double pointsPerSecond) {
    zoomLevel_ = pointsPerSecond;
    Q_EMIT zoomLevelChanged();
}

void TimelineViewport::setIsFollowPlayhead(bool isFollowing) {
    isFollowPlayhead_ = isFollowing;
    Q_EMIT isFollowPlayheadChanged();
}

void TimelineViewport::setScrollOffset(double points) {
    scrollOffset_ = points;
    Q_EMIT scrollOffsetChanged();
}

void TimelineViewport::setTimelineCanvasWidth(double points) {
    timelineCanvasWidth_ = points;
    Q_EMIT timelineCanvasWidthChanged();
}

void TimelineViewport::setHoverTime(std::optional<double> seconds) {
    hoverTime_ = seconds;
    Q_EMIT hoverTimeChanged();
}

void TimelineViewport::setHoverMouseX(double x) {
    hoverMouseX_ = x;
    Q_EMIT hoverMouseXChanged();
}
