/*
 * Paints an icon with rounded corners over a blurred accent glow, in a widget whose fixed size
 * leaves a margin around the icon.
 */
#include "setlist-ui/HeaderIcon.h"

#include "ui/StageStyle.h"

#include <QPainter>
#include <QPainterPath>

HeaderIcon::HeaderIcon(const QIcon& icon, QWidget* parent) : QWidget(parent), icon_(icon) {
    setFixedSize(side + 2 * reach, side + 2 * reach);
}

void HeaderIcon::paintEvent(QPaintEvent*) {
    if (icon_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glow = StageStyle::accent;
    glow.setAlphaF(float(glowOpacity));
    // Painted before the clip is set, which would cut the glow off at the icon's edge.
    StageStyle::paintBlurredRoundedRect(painter, frame(), cornerRadius, glowRadius, glow);
    QPainterPath corners;
    corners.addRoundedRect(frame(), cornerRadius, cornerRadius);
    painter.setClipPath(corners);
    icon_.paint(&painter, frame(), Qt::AlignCenter);
}
