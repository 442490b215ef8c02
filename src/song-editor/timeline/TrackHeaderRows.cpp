/*
 * Works out where the rows of the track header column lie and what they say; nothing is kept
 * between calls. rows() walks the layout once and stacks the rows, and trackAt() and the rectangle
 * functions then work on the rows it made. Heights come from the same TrackRowHeights that
 * TrackLayout adds up for the tracks, so both sides line up only if they are given the same layout
 * and heights.
 */
#include "song-editor/timeline/TrackHeaderRows.h"

#include <algorithm>

// With top 0 a category header lies at 0, its first track at 24 and, if that track is collapsed,
// the next one at 68.
QList<TrackHeaderRows::Row> TrackHeaderRows::rows(const QList<TrackGroup>& layout,
                                                  const TrackRowHeights& heights, double top) {
    QList<Row> rows;
    double y = top;
    for (const TrackGroup& group : layout) {
        rows.append(
            {Row::Kind::category, y, TrackLayout::categoryHeaderHeight, group.category, {}, false});
        y += TrackLayout::categoryHeaderHeight;
        for (const QString& effectID : group.effectIDs) {
            const double height = heights.of(effectID);
            rows.append({Row::Kind::track, y, height, group.category, effectID,
                         heights.isExpanded(effectID)});
            y += height;
        }
    }
    return rows;
}

// The result points into the caller's list, which must outlive it and stay unchanged. The bottom
// edge is excluded, so a y on the border of two tracks belongs to the lower one.
const TrackHeaderRows::Row* TrackHeaderRows::trackAt(const QList<Row>& rows, double y) {
    for (const Row& row : rows)
        if (row.kind == Row::Kind::track && y >= row.y && y < row.y + row.height)
            return &row;
    return nullptr;
}

// Shrinks as the row grows: 44 points at expansion 0, 36 at 0.5 and 28 at 1.
QRectF TrackHeaderRows::headerLine(const Row& row, double expansion, double columnWidth) {
    const double collapsed = TrackLayout::collapsedTrackHeight;
    return {0, row.y, columnWidth, collapsed + (headerLineHeight - collapsed) * expansion};
}

QRectF TrackHeaderRows::addEventButton(const Row& row, double labelWidth) {
    return {detailInset, row.y + headerLineHeight, labelWidth, addEventButtonHeight};
}

// Starts 48 points below the row's top: 28 for the header line, 16 for the button and 4 of
// spacing.
QRectF TrackHeaderRows::summary(const Row& row, double columnWidth) {
    const double top = row.y + headerLineHeight + addEventButtonHeight + detailSpacing;
    return {detailInset, top, columnWidth - detailInset, 14};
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
