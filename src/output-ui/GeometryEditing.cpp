/*
 * Converts between corner positions stored as fractions of an area and points in that area, and
 * tracks the drag of one handle. CornerDrag never changes the corners it is given: move() returns
 * an altered copy, which the caller has to store. press() must come first, since it picks the
 * corner and the point from which the distance is measured.
 */
#include "output-ui/GeometryEditing.h"

#include <QLineF>
#include <Qt>

namespace GeometryEditing {

namespace {

double clampComponent(double c) {
    if (-0.5 >= c)
        c = -0.5;
    if (c > 1.5)
        c = 1.5;
    return c;
}

QPointF scaled(const QPointF& fraction, const QSizeF& size) {
    return {fraction.x() * size.width(), fraction.y() * size.height()};
}

} // namespace

// The reference points into `corners`, so assigning to the result moves that corner.
QPointF& cornerPoint(QuadCorners& corners, Corner corner) {
    switch (corner) {
    case Corner::tl:
        return corners.tl;
    case Corner::tr:
        return corners.tr;
    case Corner::bl:
        return corners.bl;
    case Corner::br:
        return corners.br;
    }
    return corners.tl;
}

QPointF cornerPoint(const QuadCorners& corners, Corner corner) {
    // Casting the const away is harmless here because the point is only read and returned as a
    // copy.
    return cornerPoint(const_cast<QuadCorners&>(corners), corner);
}

QColor cornerColor(Corner corner) {
    switch (corner) {
    case Corner::tl:
        return QColor(255, 59, 48);
    case Corner::tr:
        return QColor(52, 199, 89);
    case Corner::bl:
        return QColor(0, 122, 255);
    case Corner::br:
        return QColor(255, 204, 0);
    }
    return Qt::white;
}

QPainterPath quadOutlinePath(const QuadCorners& corners, const QSizeF& size) {
    const QPointF tl = scaled(corners.tl, size), tr = scaled(corners.tr, size);
    const QPointF bl = scaled(corners.bl, size), br = scaled(corners.br, size);
    QPainterPath path;
    path.moveTo(tl);
    path.lineTo(tr);
    path.lineTo(br);
    path.lineTo(bl);
    path.closeSubpath();
    path.moveTo(tl);
    path.lineTo(br);
    path.moveTo(tr);
    path.lineTo(bl);
    return path;
}

// In an area of 1000 × 500, the location (2000, −100) gives 2 and −0.2, which is kept as (1.5,
// −0.2).
QPointF dragCornerPosition(const QPointF& location, const QSizeF& size) {
    return {clampComponent(location.x() / size.width()),
            clampComponent(location.y() / size.height())};
}

QPointF handleCentre(const QuadCorners& corners, Corner corner, const QSizeF& size) {
    return scaled(cornerPoint(corners, corner), size);
}

bool CornerDrag::press(const QuadCorners& corners, const QSizeF& size, const QPointF& location,
                       double hitDiameter) {
    corner_.reset();
    isDragging_ = false;
    for (Corner corner : allCorners) {
        // There is no break, so a later corner replaces an earlier hit.
        if (QLineF(handleCentre(corners, corner, size), location).length() <= hitDiameter / 2)
            corner_ = corner;
    }
    pressLocation_ = location;
    return corner_.has_value();
}

std::optional<QuadCorners> CornerDrag::move(const QuadCorners& corners, const QSizeF& size,
                                            const QPointF& location) {
    if (!corner_)
        return std::nullopt;
    // The distance counts only until the drag begins; after that the handle also follows the
    // pointer back close to the press.
    if (!isDragging_ && QLineF(pressLocation_, location).length() < minimumDragDistance)
        return std::nullopt;
    isDragging_ = true;
    QuadCorners moved = corners;
    // The corner goes to the pointer itself; the offset between the press and the handle's centre
    // is not kept.
    cornerPoint(moved, *corner_) = dragCornerPosition(location, size);
    return moved;
}

} // namespace GeometryEditing
