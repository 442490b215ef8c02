#pragma once

#include "song-editor/timeline/GridMode.h"
#include "song-editor/timeline/TrackLayout.h"

#include <QList>
#include <QString>

#include <optional>

// A vertical line of the timeline's grid: a major one (every fifth time line, or a bar line)
// is drawn stronger.
struct GridLine {
    double x = 0;
    bool isMajor = false;

    bool operator==(const GridLine&) const = default;
};

// The horizontal guides of the track area: a line under each category header, a line under
// each track row, and a faint band behind every second row of a category.
struct TrackRowGuides {
    struct Band {
        double y = 0;
        double height = 0;
        bool operator==(const Band&) const = default;
    };
    QList<double> categoryLines;
    QList<double> trackLines;
    QList<Band> bands;
};

// What the grid behind the event blocks draws, between two x positions. Time lines use the
// ruler's interval; beat lines stay denser than the ruler's ticks (a beat gets a line from 15
// points apart).
class TimelineGridLines {
public:
    static constexpr double minimumLineSpacing = 15;

    static QList<GridLine> inSeconds(double zoom, double songDuration, double fromX, double toX);
    static QList<GridLine> inBeats(double zoom, double songDuration, double bpm, int beatsPerBar,
                                   double fromX, double toX);
    // The rows as the track header column stacks them: 24 per header, 44 or 120 per track.
    static TrackRowGuides rows(const QList<TrackGroup>& layout, const TrackRowHeights& heights);
};
