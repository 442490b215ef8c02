#pragma once

#include "output/QuadCorners.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>

// What the two geometry editors share: the outline of the corner quadrilateral, the drag rule of
// their corner handles, the corners' colours and the press-drag-release tracking of a handle.
namespace GeometryEditing {

enum class Corner { tl, tr, bl, br };
inline constexpr std::array<Corner, 4> allCorners{Corner::tl, Corner::tr, Corner::bl, Corner::br};

// A drag moves a handle only once it has gone this far from the press.
inline constexpr double minimumDragDistance = 10;

QPointF& cornerPoint(QuadCorners& corners, Corner corner);
QPointF cornerPoint(const QuadCorners& corners, Corner corner);
// tl red, tr green, bl blue, br yellow.
QColor cornerColor(Corner corner);

// The quadrilateral tl → tr → br → bl, closed, and its two diagonals, in points of `size`.
QPainterPath quadOutlinePath(const QuadCorners& corners, const QSizeF& size);

// The corner for a drag location in the editor's area of `size`: the location as fractions of
// the size, each kept within −0.5…1.5.
QPointF dragCornerPosition(const QPointF& location, const QSizeF& size);

// The handle of a corner is centred here.
QPointF handleCentre(const QuadCorners& corners, Corner corner, const QSizeF& size);

// Follows one press on a corner handle: nothing moves until the pointer has gone the minimum
// distance; from then on every move gives the corner's new position.
class CornerDrag {
public:
    // Starts tracking when `location` lies on a handle (a circle of `hitDiameter`); the last
    // corner in drawing order wins where handles overlap. False when no handle was hit.
    bool press(const QuadCorners& corners, const QSizeF& size, const QPointF& location,
               double hitDiameter);
    // The corners after the move, or none while the drag has not begun (or nothing is held).
    std::optional<QuadCorners> move(const QuadCorners& corners, const QSizeF& size,
                                    const QPointF& location);
    void release() { corner_.reset(); }
    bool isHolding() const { return corner_.has_value(); }

private:
    std::optional<Corner> corner_;
    QPointF pressLocation_;
    bool isDragging_ = false;
};

} // namespace GeometryEditing
