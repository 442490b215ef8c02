/*
 * Draws an antialiased dot on a transparent pixmap at the screen's pixel density.
 */
#include "song-editor/DotPixmap.h"

#include <QPainter>

QPixmap dotPixmap(const QColor& color, int side, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    // With side 8 and ratio 2 the pixmap has 16×16 pixels, yet painting still spans 0 to 8.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, side, side));
    return pixmap;
}
