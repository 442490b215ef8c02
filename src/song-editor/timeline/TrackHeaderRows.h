#pragma once

#include "song-editor/timeline/TrackLayout.h"

#include <QList>
#include <QRectF>
#include <QString>

// The rows of the track header column, top to bottom below its fixed top part: a header per
// category, then a row per effect, 44 points high, 120 when expanded; the same heights as the
// tracks beside them. A track row's header line (chevron, name, count) takes the whole row while
// collapsed and its top 28 points while expanded; below it an expanded row shows its "Add Event"
// button and how many events lie on the track, 24 points in from the leading edge.
class TrackHeaderRows {
public:
    static constexpr double headerLineHeight = 28;
    static constexpr double detailInset = 24;
    static constexpr double addEventButtonHeight = 16;
    static constexpr double detailSpacing = 4;

    struct Row {
        enum class Kind { category, track };
        Kind kind = Kind::track;
        double y = 0;
        double height = 0;
        EffectCategory category = EffectCategory::style;
        QString effectID; // a track's
        bool isExpanded = false;

        bool operator==(const Row&) const = default;
    };

    // Rows starting at `top`.
    static QList<Row> rows(const QList<TrackGroup>& layout, const TrackRowHeights& heights,
                           double top);
    // The track row under y; none on a header or below the last row.
    static const Row* trackAt(const QList<Row>& rows, double y);
    // The header line of a track row `expansion` of the way expanded (0…1).
    static QRectF headerLine(const Row& row, double expansion, double columnWidth);
    // The "Add Event" button of an expanded track row, for a label `labelWidth` wide; the summary
    // lies under it.
    static QRectF addEventButton(const Row& row, double labelWidth);
    static QRectF summary(const Row& row, double columnWidth);
    // What the column says while the choreography has no events.
    static constexpr const char* emptyTitle = "No effects yet";
    // It names the toolbar's "Add Event" menu.
    static constexpr const char* emptyHint = "Use 'Add Event' above";
    // "1 event on this track", "3 events on this track".
    static QString eventSummary(int eventCount);
    static int eventCount(const Choreography& choreography, const QString& effectID);
};
