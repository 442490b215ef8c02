/*
 * Maps song time to strip coordinates with a single factor, strip width over song length, and maps
 * a pressed x back the same way. Rows come from the layout's order, the box from the scroll offset
 * and zoom, and no state is kept between calls.
 */
#include "song-editor/preview/MinimapGeometry.h"

#include "render/EffectCategory.h"
#include "song-editor/ColorOpacity.h"
#include "triggers/ChoreographyEvent.h"

#include <algorithm>

QHash<QString, int> MinimapGeometry::rowNumbers(const QList<TrackGroup>& layout) {
    QHash<QString, int> rows;
    int next = 0;
    for (const TrackGroup& group : layout)
        for (const QString& effectID : group.effectIDs)
            rows.insert(effectID, next++);
    return rows;
}

MinimapGeometry::Picture MinimapGeometry::picture(const Timeline& timeline, double width,
                                                  double height) {
    Picture picture;
    // Without a length there is no time scale, so the picture stays empty and the division below
    // is never by zero.
    if (timeline.songDuration <= 0)
        return picture;
    const double scale = width / timeline.songDuration;
    const QHash<QString, int> rows =
        timeline.layout ? rowNumbers(*timeline.layout) : QHash<QString, int>();
    int rowCount = 0;
    if (timeline.layout)
        for (const TrackGroup& group : *timeline.layout)
            rowCount += int(group.effectIDs.size());
    // The count includes repeated effects, just as rowNumbers() advances for them, so every row
    // number stays below it.
    const double rowHeight = height / std::max(rowCount, 1);
    const double barHeight = std::max(rowHeight - 0.5, 1.0);
    // An event whose effect has no row lands in row 0, and a very short one still gets a bar 1.5
    // wide.
    if (timeline.events)
        for (const ChoreographyEvent& event : *timeline.events)
            picture.bars.append(
                {QRectF(event.startTime * scale, rows.value(event.effectID, 0) * rowHeight,
                        std::max(event.duration * scale, 1.5), barHeight),
                 withOpacity(EffectCategory::category(event.effectID).displayColor(), 0.7)});
    // Dividing points by the zoom gives seconds: at zoom 50 an offset of 500 is 10 s, which is x =
    // 20 in a 400-wide strip over 200 s.
    const double boxLeft = std::max(scale * timeline.scrollOffset / timeline.zoomLevel, 0.0);
    const double boxWidth =
        std::min(scale * timeline.canvasWidth / timeline.zoomLevel, width - boxLeft);
    if (boxWidth < width - 1)
        picture.visibleBox = QRectF(boxLeft, 0, boxWidth, height);
    picture.playheadX = scale * timeline.playheadPosition;
    return picture;
}

std::optional<double> MinimapGeometry::timeAt(double x, double width, double songDuration) {
    if (songDuration <= 0 || width <= 0)
        return std::nullopt;
    // A pointer dragged past either end of the strip gives the song's start or end.
    return std::max(std::min(songDuration, x / width * songDuration), 0.0);
}
