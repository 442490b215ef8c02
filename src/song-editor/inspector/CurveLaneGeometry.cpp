#include "song-editor/inspector/CurveLaneGeometry.h"

#include <QLineF>

namespace CurveLaneGeometry {

namespace {
constexpr double markX = 14;
constexpr double markInsetY = 6;
} // namespace

QPointF point(const Keyframe& keyframe, QSizeF lane) {
    return {keyframe.position * lane.width(), gridY(keyframe.value, lane.height())};
}

Keyframe keyframeAt(QPointF point, QSizeF lane) {
    return {point.x() / lane.width(), float(1 - point.y() / lane.height())};
}

double gridY(double value, double laneHeight) {
    return (1 - value) * laneHeight;
}

QPointF topMarkCentre() {
    return {markX, markInsetY};
}

QPointF bottomMarkCentre(double laneHeight) {
    return {markX, laneHeight - markInsetY};
}

std::optional<int> handleAt(const QList<Keyframe>& keyframes, QPointF point, QSizeF lane) {
    for (qsizetype i = keyframes.size() - 1; i >= 0; --i)
        if (QLineF(CurveLaneGeometry::point(keyframes[i], lane), point).length() <= handleReach)
            return int(i);
    return std::nullopt;
}

} // namespace CurveLaneGeometry
