#pragma once

#include <QSize>
#include <QSizeF>

// The sizes of the overlay passes, which are drawn smaller than the output and scaled up when
// the renderer samples them.
namespace OverlaySize {

// The wanted size with its width capped: wider than `maxWidth`, the width becomes `maxWidth`
// and the height shrinks in proportion, rounded to the nearest whole pixel (halves away from
// zero).
QSizeF capped(QSizeF wanted, double maxWidth);

// The pixel size of textures for a wanted size: each side truncated, at least 1.
QSize pixels(QSizeF wanted);

} // namespace OverlaySize
