#pragma once

#include "output/QuadCorners.h"

#include <QSizeF>
#include <QTransform>

#include <array>

// The perspective correction of the output picture: maps the output's rectangle onto the
// quadrilateral of the corners, with the projective transform solved from the four corner
// correspondences. Degenerate corners (three on a line) or an empty size give no correction.
class CornerPinModifier {
public:
    // A 4×4 transform, row by row, in the row-vector convention (a point is a row vector
    // multiplied from the left).
    using Transform3D = std::array<std::array<double, 4>, 4>;

    explicit CornerPinModifier(const QuadCorners& corners) : corners_(corners) {}

    const QuadCorners& corners() const { return corners_; }

    // The projection for an output of `size` points: a point (x, y) of the output is drawn at
    // ((h0·x + h1·y + h2) / w, (h3·x + h4·y + h5) / w) with w = h6·x + h7·y + 1. The identity
    // corners give the identity without solving anything.
    QTransform effectValue(const QSizeF& size) const;

    // The 4×4 form of the solved mapping; the identity for degenerate input.
    static Transform3D solveHomography(const QuadCorners& corners, const QSizeF& size);

private:
    QuadCorners corners_;
};
