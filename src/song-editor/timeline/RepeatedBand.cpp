#include "song-editor/timeline/RepeatedBand.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

void RepeatedBand::paint(QPainter& painter, const QRect& area, qreal pixelRatio, const Draw& draw) {
    if (area.isEmpty())
        return;
    const QRect band(area.topLeft(), QSize(area.width(), std::min(bandHeight, area.height())));
    QPixmap pixmap(band.size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter bandPainter(&pixmap);
    bandPainter.translate(-band.topLeft());
    draw(bandPainter, band);
    bandPainter.end();
    painter.save();
    // Every row is alike, so the last copy may overlap the one before it: copies replace pixels
    // rather than blend over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int lastTop = area.bottom() + 1 - band.height();
    for (int top = area.top();; top = std::min(top + band.height(), lastTop)) {
        painter.drawPixmap(QPoint(area.left(), top), pixmap);
        if (top == lastTop)
            break;
    }
    painter.restore();
}
