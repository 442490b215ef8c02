/*
 * Picks the colours of a card from its state and paints them. The factory functions test the
 * strongest state first, so hovering changes nothing on a card that is already tinted. blend()
 * gives the looks in between, for a gradual change from one state to another.
 */
#include "ui/CardLook.h"

#include "ui/StageStyle.h"

#include <QPainter>

namespace {
constexpr qreal cardCornerRadius = 6;

QColor mixed(const QColor& from, const QColor& to, double fraction) {
    const auto between = [fraction](float a, float b) { return a + float(fraction) * (b - a); };
    return QColor::fromRgbF(between(from.redF(), to.redF()), between(from.greenF(), to.greenF()),
                            between(from.blueF(), to.blueF()), between(from.alphaF(), to.alphaF()));
}

// Replaces the tint's own alpha rather than scaling it; the colour is a copy, so the caller's
// stays as it was.
QColor tinted(QColor tint, float alpha) {
    tint.setAlphaF(alpha);
    return tint;
}
} // namespace

CardLook CardLook::effectRow(bool isOn, bool isHovered) {
    if (isOn)
        return {tinted(StageStyle::accent, 0.1f), tinted(StageStyle::accent, 0.3f), Qt::white};
    return {isHovered ? StageStyle::white07 : QColor(Qt::transparent), StageStyle::white08,
            StageStyle::secondaryText};
}

CardLook CardLook::mappingRow(bool isActive, bool isHovered, const QColor& tint) {
    if (isActive)
        return {tinted(tint, 0.1f), tinted(tint, 0.3f)};
    return {isHovered ? StageStyle::white07 : StageStyle::white04, StageStyle::white08};
}

CardLook CardLook::presetChip(bool isMapped, bool isActive, bool isHovered, const QColor& tint) {
    if (isMapped || isActive)
        return {tinted(tint, 0.1f), tinted(tint, 0.3f)};
    // Unlike the rows, a chip changes its outline under the pointer as well as its fill.
    if (isHovered)
        return {StageStyle::white07, StageStyle::surfaceStroke};
    return {StageStyle::white04, StageStyle::white08};
}

CardLook CardLook::blend(const CardLook& from, const CardLook& to, double fraction) {
    return {mixed(from.fill, to.fill, fraction), mixed(from.stroke, to.stroke, fraction),
            mixed(from.title, to.title, fraction)};
}

void CardLook::paint(QPainter& painter, const QRectF& rect) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QPen(stroke, 1));
    // Drawn half a unit in, so that the outline is not cut off at the edges of the rectangle.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cardCornerRadius,
                            cardCornerRadius);
}
