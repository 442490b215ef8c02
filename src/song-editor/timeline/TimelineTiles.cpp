/*
 * Caches a wide drawing as pixmaps of tileWidth by the full area height, so a repaint copies
 * pixels and calls draw only for tiles it lacks. A cached tile is not compared with its content:
 * whoever changes the drawing has to call drop for the area first.
 */
#include "song-editor/timeline/TimelineTiles.h"

#include <QPainter>

#include <algorithm>

void TimelineTiles::paint(QPainter& painter, const QRect& exposed, QSize areaSize, qreal pixelRatio,
                          const Draw& draw) {
    if (areaSize != areaSize_) {
        tiles_.clear();
        areaSize_ = areaSize;
    }
    const int first = std::max(exposed.left(), 0) / tileWidth;
    const int last = std::max(exposed.right(), 0) / tileWidth;
    // One tile is kept beyond each end of the exposed stretch; dropping the rest bounds the memory
    // used.
    tiles_.removeIf(
        [&](const auto& entry) { return entry.key() < first - 1 || entry.key() > last + 1; });
    for (int index = first; index <= last; ++index) {
        const QRect tileRect(index * tileWidth, 0, tileWidth, areaSize.height());
        const QRect shown = tileRect.intersected(exposed);
        if (shown.isEmpty())
            continue;
        const QPixmap& pixmap = tile(index, areaSize, pixelRatio, draw);
        // The source is in device pixels: at ratio 2, 10 points into the tile is pixel 20.
        painter.drawPixmap(shown, pixmap,
                           QRectF(QPointF(shown.topLeft() - tileRect.topLeft()) * pixelRatio,
                                  QSizeF(shown.size()) * pixelRatio));
    }
}

void TimelineTiles::drop(const QRect& area) {
    if (area.isEmpty())
        return;
    const int first = std::max(area.left(), 0) / tileWidth;
    const int last = std::max(area.right(), 0) / tileWidth;
    for (int index = first; index <= last; ++index)
        tiles_.remove(index);
}

const QPixmap& TimelineTiles::tile(int index, QSize areaSize, qreal pixelRatio, const Draw& draw) {
    // A tile made for another pixel ratio is drawn again and replaced.
    if (const auto found = tiles_.constFind(index);
        found != tiles_.cend() && found->devicePixelRatio() == pixelRatio)
        return *found;
    const QRect tileRect(index * tileWidth, 0, tileWidth, areaSize.height());
    QPixmap pixmap(tileRect.size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Lets draw use the area's coordinates.
    painter.translate(-tileRect.left(), 0);
    draw(painter, tileRect);
    painter.end();
    // The reference points into tiles_, so use it before the next change there.
    return *tiles_.insert(index, pixmap);
}
