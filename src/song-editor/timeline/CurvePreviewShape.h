#pragma once

#include "triggers/ParameterCurve.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

// Where an event block draws the small picture of its first curve, in the rectangle it gives it:
// each keyframe at (position × width, (1 − value) × height), joined in stored order. A collapsed
// track's block draws the line alone; an expanded track's block also fills the area under the
// line down to the rectangle's bottom and marks each keyframe with a dot of 5 × 5 points.
class CurvePreviewShape {
public:
    static constexpr double dotSize = 5;

    CurvePreviewShape(const ParameterCurve& curve, const QRectF& rect);

    // Through the keyframes; empty for a curve without any.
    const QPolygonF& line() const { return line_; }
    // The line closed along the bottom edge, below the last and the first keyframe.
    QPolygonF area() const;
    // One square per keyframe, centred on it; the dot is the circle inside.
    QList<QRectF> dots() const;

private:
    QRectF rect_;
    QPolygonF line_;
};
