/*
 * Computes the lines and bands behind the event blocks as plain data, without painting. Both
 * vertical grids get their indexes from a TickRange and turn each into an x, so the work depends
 * on the stretch asked for and not on the song's length. The horizontal guides follow the rows
 * that TrackHeaderRows stacks, which keeps them level with the headers.
 */
#include "song-editor/timeline/TimelineGridLines.h"

#include "song-editor/timeline/BeatSpacing.h"
#include "song-editor/timeline/RulerTicks.h"
#include "song-editor/timeline/TickRange.h"
#include "song-editor/timeline/TrackHeaderRows.h"

#include <algorithm>
#include <cmath>

namespace {

// Every fifth time line is major: a different rhythm from the ruler's labels.
constexpr qint64 majorTimeLineStep = 5;

} // namespace

QList<GridLine> TimelineGridLines::inSeconds(double zoom, double songDuration, double fromX,
                                             double toX) {
    QList<GridLine> lines;
    if (songDuration < 0)
        return lines;
    const double interval = RulerTicks::timeInterval(zoom);
    // With the major step as coarse step, lines that would crowd are thinned to major ones.
    const TickRange range =
        TickRange::within(interval * zoom, 1, majorTimeLineStep,
                          TickRange::lastIndexWithin(songDuration, interval), fromX, toX);
    // With an interval of 2 s at zoom 10, index 5 lies at x = 100 and is major.
    for (qint64 i = range.first; i <= range.last; i += range.step)
        lines.append({double(i) * interval * zoom, i % majorTimeLineStep == 0});
    return lines;
}

QList<GridLine> TimelineGridLines::inBeats(double zoom, double songDuration, double bpm,
                                           int beatsPerBar, double fromX, double toX) {
    QList<GridLine> lines;
    if (songDuration < 0 || !(bpm > 0))
        return lines;
    const BeatSpacing beats = BeatSpacing::of(bpm, beatsPerBar, songDuration, zoom,
                                              minimumLineSpacing, minimumLineSpacing);
    const TickRange range = beats.marksWithin(fromX, toX);
    for (qint64 beat = range.first; beat <= range.last; beat += range.step)
        lines.append({beats.x(beat), beats.isBarStart(beat)});
    return lines;
}

TrackRowGuides TimelineGridLines::rows(const QList<TrackGroup>& layout,
                                       const TrackRowHeights& heights) {
    TrackRowGuides guides;
    int indexInCategory = 0;
    for (const TrackHeaderRows::Row& row : TrackHeaderRows::rows(layout, heights, 0)) {
        if (row.kind == TrackHeaderRows::Row::Kind::category) {
            guides.categoryLines.append(row.y + row.height);
            // Banding starts over under each header, so a category's first row has no band.
            indexInCategory = 0;
            continue;
        }
        if (indexInCategory++ % 2 == 1)
            guides.bands.append({row.y, row.height});
        // Lines lie on a row's bottom edge: a header 24 high at y = 0 and two rows of 44 give
        // lines at 24, 68 and 112, with a band from 68 to 112.
        guides.trackLines.append(row.y + row.height);
    }
    return guides;
}
