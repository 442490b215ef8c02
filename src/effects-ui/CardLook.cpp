/*
 * Picks a fill and a stroke from the state of a row or chip and paints them as a rounded card.
 * Active and mapped are tested before hovering, so a highlighted card looks the same under the
 * pointer.
 */
#include "effects-ui/CardLook.h"

#include "ui/StageStyle.h"

#include <QPainter>

namespace {
constexpr qreal cardCornerRadius = 6;

// Works on its own copy of the colour, so the caller's tint keeps its alpha.
QColor tinted(QColor tint, float alpha) {
    tint.setAlphaF(alpha);
    return tint;
}
} // namespace

CardLook CardLook::mappingRow(bool isActive, bool isHovered, const QColor& tint) {
    if (isActive)
        return {tinted(tint, 0.1f), tinted(tint, 0.3f)};
    return {isHovered ? StageStyle::white07 : StageStyle::white04, StageStyle::white08};
}

CardLook CardLook::presetChip(bool isMapped, bool isActive, bool isHovered, const QColor& tint) {
    if (isMapped || isActive)
        return {tinted(tint, 0.1f), tinted(tint, 0.3f)};
    if (isHovered)
        return {StageStyle::white07, StageStyle::surfaceStroke};
    return {StageStyle::white04, StageStyle::white08};
}

void CardLook::paint(QPainter& painter, const QRectF& rect) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QPen(stroke, 1));
    // Half a pixel inward keeps the 1-pixel outline inside the rectangle.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cardCornerRadius,
                            cardCornerRadius);
}
