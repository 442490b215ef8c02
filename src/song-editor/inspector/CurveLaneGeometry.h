#pragma once

#include "triggers/Keyframe.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>

// Where a curve lane draws what, and which keyframe a pointer reaches. A keyframe lies at
// (position × width, (1 − value) × height): value 1 on the top edge, position 0 on the left
// edge, without inset. A handle draws small but takes the pointer within 12 points of its
// keyframe.
namespace CurveLaneGeometry {

inline constexpr double handleDiameter = 8;
inline constexpr double selectedHandleDiameter = 12;
inline constexpr double handleReach = 12;
inline constexpr std::array<double, 5> gridValues{0, 0.25, 0.5, 0.75, 1};

QPointF point(const Keyframe& keyframe, QSizeF lane);
// The position and value under a point of the lane, as they are: a point beyond an edge gives
// a number outside 0…1, which the model clamps.
Keyframe keyframeAt(QPointF point, QSizeF lane);
double gridY(double value, double laneHeight);
// The centres of the value marks "1.0" and "0.0".
QPointF topMarkCentre();
QPointF bottomMarkCentre(double laneHeight);
// The handle under the point: of handles that overlap, the one drawn last (on top).
std::optional<int> handleAt(const QList<Keyframe>& keyframes, QPointF point, QSizeF lane);

} // namespace CurveLaneGeometry
