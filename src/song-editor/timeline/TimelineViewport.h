#pragma once

#include <QObject>

#include <optional>

// What part of the song the timeline shows and where the pointer is over it: the zoom (points of
// timeline per second), whether the canvas follows the playhead while the preview plays, the
// canvas's horizontal scroll position and visible width, and the time and x under the pointer
// over the picture strip. The views write all of them.
class TimelineViewport : public QObject {
    Q_OBJECT

public:
    static constexpr double defaultZoomLevel = 80;
    static constexpr double defaultCanvasWidth = 800;

    using QObject::QObject;

    // The views keep it within 1…400; zoom to fit may go beyond.
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double pointsPerSecond);
    bool isFollowPlayhead() const { return isFollowPlayhead_; }
    void setIsFollowPlayhead(bool isFollowing);
    // Points of timeline scrolled off the left edge; each new offset is announced.
    double scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(double points);
    double timelineCanvasWidth() const { return timelineCanvasWidth_; }
    void setTimelineCanvasWidth(double points);
    // The time under the pointer over the strip, in seconds; none while it is elsewhere.
    const std::optional<double>& hoverTime() const { return hoverTime_; }
    void setHoverTime(std::optional<double> seconds);
    // The pointer's x in the timeline's content.
    double hoverMouseX() const { return hoverMouseX_; }
    void setHoverMouseX(double x);

Q_SIGNALS:
    void zoomLevelChanged();
    void isFollowPlayheadChanged();
    void scrollOffsetChanged();
    void timelineCanvasWidthChanged();
    void hoverTimeChanged();
    void hoverMouseXChanged();

private:
    double zoomLevel_ = defaultZoomLevel;
    bool isFollowPlayhead_ = true;
    double scrollOffset_ = 0;
    double timelineCanvasWidth_ = defaultCanvasWidth;
    std::optional<double> hoverTime_;
    double hoverMouseX_ = 0;
};
