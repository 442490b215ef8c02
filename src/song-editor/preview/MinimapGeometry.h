#pragma once

#include "song-editor/timeline/TrackLayout.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>

struct ChoreographyEvent;

// What the timeline's overview draws in a strip `width` × `height`: the whole song with every
// event as a small bar in its effect's row, a box over the part of the timeline the canvas shows,
// and the playhead; and where a press in the strip puts the playhead.
namespace MinimapGeometry {

// The timeline as the overview reads it.
struct Timeline {
    double songDuration = 0;
    double zoomLevel = 1;
    double playheadPosition = 0;
    double canvasWidth = 0;
    double scrollOffset = 0;
    const QList<ChoreographyEvent>* events = nullptr;
    const QList<TrackGroup>* layout = nullptr;
};

struct Bar {
    QRectF rect;
    QColor color;
};

struct Picture {
    QList<Bar> bars;
    // Absent while the canvas shows (almost) the whole song.
    std::optional<QRectF> visibleBox;
    // Absent, like everything else, while the song's length is unknown.
    std::optional<double> playheadX;
};

// The effects' rows from the top, in the layout's order; an effect met twice keeps the later row.
QHash<QString, int> rowNumbers(const QList<TrackGroup>& layout);

Picture picture(const Timeline& timeline, double width, double height);

// The song time under `x` in a strip `width` wide, within the song; none while the song's
// length or the strip's width is unknown.
std::optional<double> timeAt(double x, double width, double songDuration);

} // namespace MinimapGeometry
