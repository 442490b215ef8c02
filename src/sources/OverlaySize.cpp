/*
 * Limits sizes in floating point, then turns them into whole texture sides.
 */
#include "sources/OverlaySize.h"

#include <cmath>

namespace OverlaySize {

QSizeF capped(QSizeF wanted, double maxWidth) {
    if (wanted.width() <= maxWidth)
        return wanted;
    // For 1920x1080 and a maxWidth of 1280, the height is 1080 * 1280 / 1920 = 720.
    return {maxWidth, std::round(wanted.height() * maxWidth / wanted.width())};
}

QSize pixels(QSizeF wanted) {
    // Values below 1 (and NaN) give 1.
    const auto side = [](double value) { return value >= 1 ? int(value) : 1; };
    return {side(wanted.width()), side(wanted.height())};
}

} // namespace OverlaySize
