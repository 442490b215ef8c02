#pragma once

#include <QRect>

#include <functional>

class QPainter;

// Paints a picture that is the same in every row, such as vertical lines, by drawing it once into
// a band a few dozen rows high and copying that band down a tall area. The raster painter splits
// every fill of more than about a hundred rows over its thread pool and waits for the pool; on a
// busy machine the wait costs far more than the fill, and a tall line is such a fill. A band this
// low, and each copy of it, is filled in the calling thread.
class RepeatedBand {
public:
    static constexpr int bandHeight = 64;

    // Draws the band's stretch, in the area's coordinates.
    using Draw = std::function<void(QPainter& painter, const QRect& band)>;

    // Replaces the pixels of `area` (in the painter's coordinates) with copies of what `draw`
    // paints into the band at its top, for a device of `pixelRatio`.
    static void paint(QPainter& painter, const QRect& area, qreal pixelRatio, const Draw& draw);
};
