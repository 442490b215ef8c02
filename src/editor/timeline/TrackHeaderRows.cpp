/*
 * Flattens the grouped track layout into positioned rows, which the column paints and then
 * searches by height for clicks. It keeps no state: callers pass in the layout, the expanded set
 * and the events each time.
 */
#include "editor/timeline/TrackHeaderRows.h"

#include <algorithm>

// A running y stacks the rows without gaps. With top 68 and a category of two effects, the first
// expanded, the header is at 68, the tracks at 92 and 212, and the next category at 256.
QList<TrackHeaderRows::Row> TrackHeaderRows::rows(const QList<TrackGroup>& layout,
                                                  const QSet<QString>& expanded, double top) {
    QList<Row> rows;
    double y = top;
    for (const TrackGroup& group : layout) {
        rows.append(
            {Row::Kind::category, y, TrackLayout::categoryHeaderHeight, group.category, {}, false});
        y += TrackLayout::categoryHeaderHeight;
        for (const QString& effectID : group.effectIDs) {
            const bool isExpanded = expanded.contains(effectID);
            const double height =
                isExpanded ? TrackLayout::expandedTrackHeight : TrackLayout::collapsedTrackHeight;
            rows.append({Row::Kind::track, y, height, group.category, effectID, isExpanded});
            y += height;
        }
    }
    return rows;
}

const TrackHeaderRows::Row* TrackHeaderRows::trackAt(const QList<Row>& rows, double y) {
    // The lower edge is excluded, so a y on the border of two rows belongs to the lower one. The
    // result points into the caller's list and is valid only as long as that list is unchanged.
    for (const Row& row : rows)
        if (row.kind == Row::Kind::track && y >= row.y && y < row.y + row.height)
            return &row;
    return nullptr;
}

QString TrackHeaderRows::eventSummary(int eventCount) {
    return QStringLiteral("%1 event%2 on this track")
        .arg(eventCount)
        .arg(eventCount == 1 ? QString() : QStringLiteral("s"));
}

int TrackHeaderRows::eventCount(const Choreography& choreography, const QString& effectID) {
    return int(std::count_if(
        choreography.events.cbegin(), choreography.events.cend(),
        [&effectID](const ChoreographyEvent& event) { return event.effectID == effectID; }));
}
