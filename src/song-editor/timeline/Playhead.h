#pragma once

#include <QPolygonF>
#include <QRectF>

class QPainter;

// The timeline's red playhead: a thin line down the strip and the track area, and a small
// triangle pointing down at its top, on the strip.
class Playhead {
public:
    static constexpr double lineWidth = 1.5;
    static constexpr double handleWidth = 12;
    static constexpr double handleHeight = 8;

    // The triangle from the rectangle's top corners to the middle of its bottom edge.
    static QPolygonF handleShape(const QRectF& rect);
    // The rectangle a paint must cover for a playhead at x, from top to bottom.
    static QRectF paintedArea(double x, double top, double bottom);
    static void paintLine(QPainter& painter, double x, double top, double bottom);
    // The line with the handle at its top.
    static void paintWithHandle(QPainter& painter, double x, double top, double bottom);
};
