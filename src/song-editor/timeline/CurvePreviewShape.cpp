/*
 * Maps a curve's keyframes into a rectangle once, at construction, and derives the fill polygon
 * and the dot squares from those points on request.
 */
#include "song-editor/timeline/CurvePreviewShape.h"

CurvePreviewShape::CurvePreviewShape(const ParameterCurve& curve, const QRectF& rect)
    : rect_(rect) {
    // In a rectangle 100 wide and 40 high at the origin, position 0.25 and value 0.75 give (25,
    // 10).
    for (const Keyframe& keyframe : curve.keyframes)
        line_.append({rect.left() + keyframe.position * rect.width(),
                      rect.top() + (1 - double(keyframe.value)) * rect.height()});
}

QPolygonF CurvePreviewShape::area() const {
    // first() and last() below need at least one point.
    if (line_.isEmpty())
        return {};
    QPolygonF area = line_;
    area.append({line_.last().x(), rect_.bottom()});
    area.append({line_.first().x(), rect_.bottom()});
    return area;
}

QList<QRectF> CurvePreviewShape::dots() const {
    QList<QRectF> dots;
    for (const QPointF& point : line_)
        dots.append({point.x() - dotSize / 2, point.y() - dotSize / 2, dotSize, dotSize});
    return dots;
}
