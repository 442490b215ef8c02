#pragma once

#include <QHash>
#include <QPixmap>
#include <QRect>

#include <functional>

class QPainter;

// What the timeline's track area draws behind the playhead (the grid and the event blocks), kept
// as tiles 512 points wide and as high as the area. A paint copies the tiles it shows and draws
// only the ones it lacks, so a frame in which nothing changed but the playhead, or a scroll by a
// few points, rasterises little or nothing. Whoever changes what the tiles show drops them.
class TimelineTiles {
public:
    static constexpr int tileWidth = 512;

    // Draws one tile's stretch of the area, in the area's coordinates.
    using Draw = std::function<void(QPainter& painter, const QRect& tile)>;

    void clear() { tiles_.clear(); }
    // Drops the tiles that `area` reaches into, so that only they are drawn anew.
    void drop(const QRect& area);
    // Fills `exposed` of an area of `areaSize` from the tiles, drawing those missing for a device
    // of `pixelRatio`; tiles more than one tile away from `exposed` are let go.
    void paint(QPainter& painter, const QRect& exposed, QSize areaSize, qreal pixelRatio,
               const Draw& draw);

private:
    const QPixmap& tile(int index, QSize areaSize, qreal pixelRatio, const Draw& draw);

    QHash<int, QPixmap> tiles_;
    QSize areaSize_;
};
