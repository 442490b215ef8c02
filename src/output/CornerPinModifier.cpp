#include "output/CornerPinModifier.h"

#include <cmath>
#include <utility>

namespace {

constexpr double pivotFloor = 1e-8;
// A solved projection whose determinant is this small folds the picture onto a line or a point.
// The determinant does not depend on the output's size, only on the corners.
constexpr double determinantFloor = 1e-9;

CornerPinModifier::Transform3D identity3D() {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

} // namespace

QTransform CornerPinModifier::effectValue(const QSizeF& size) const {
    if (corners_ == QuadCorners::identity())
        return QTransform();
    const Transform3D t = solveHomography(corners_, size);
    return QTransform(t[0][0], t[0][1], t[0][3], t[1][0], t[1][1], t[1][3], t[3][0], t[3][1],
                      t[3][3]);
}

// Solves u = (h0·x + h1·y + h2) / (h6·x + h7·y + 1), v = (h3·x + h4·y + h5) / (…) for the eight
// h from the four corner pairs, by Gauss–Jordan elimination with partial pivoting. On a tie
// the upper row stays the pivot.
CornerPinModifier::Transform3D CornerPinModifier::solveHomography(const QuadCorners& corners,
                                                                  const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    const std::array<QPointF, 4> source{QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)};
    const std::array<QPointF, 4> target{QPointF(corners.tl.x() * w, corners.tl.y() * h),
                                        QPointF(corners.tr.x() * w, corners.tr.y() * h),
                                        QPointF(corners.bl.x() * w, corners.bl.y() * h),
                                        QPointF(corners.br.x() * w, corners.br.y() * h)};

    std::array<std::array<double, 8>, 8> a{};
    std::array<double, 8> b{};
    for (size_t i = 0; i < 4; ++i) {
        const double x = source[i].x(), y = source[i].y();
        const double u = target[i].x(), v = target[i].y();
        a[2 * i] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        b[2 * i] = u;
        a[2 * i + 1] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        b[2 * i + 1] = v;
    }

    for (size_t c = 0; c < 8; ++c) {
        size_t pivotRow = c;
        double largest = 0;
        for (size_t r = c; r < 8; ++r) {
            if (std::abs(a[r][c]) > largest) {
                largest = std::abs(a[r][c]);
                pivotRow = r;
            }
        }
        if (largest < pivotFloor)
            return identity3D();
        if (pivotRow != c) {
            std::swap(a[pivotRow], a[c]);
            std::swap(b[pivotRow], b[c]);
        }
        const double pivot = a[c][c];
        for (size_t k = c; k < 8; ++k)
            a[c][k] /= pivot;
        b[c] /= pivot;
        for (size_t r = 0; r < 8; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c];
            for (size_t k = c; k < 8; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }

    // Three corners on one line still solve, into a projection that folds the picture away:
    // show it uncorrected instead.
    const double determinant = b[0] * (b[4] - b[7] * b[5]) - b[3] * (b[1] - b[7] * b[2]) +
                               b[6] * (b[1] * b[5] - b[4] * b[2]);
    if (std::abs(determinant) < determinantFloor)
        return identity3D();
    return {{{b[0], b[3], 0, b[6]}, {b[1], b[4], 0, b[7]}, {0, 0, 1, 0}, {b[2], b[5], 0, 1}}};
}
