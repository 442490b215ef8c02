#pragma once

#include "editor/timeline/TrackLayout.h"

#include <QList>
#include <QSet>
#include <QString>

// The rows of the track header column, top to bottom below its fixed top part: a header per
// category, then a row per effect, 44 points high, 120 when expanded; the same heights as the
// tracks beside them.
class TrackHeaderRows {
public:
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
    static QList<Row> rows(const QList<TrackGroup>& layout, const QSet<QString>& expanded,
                           double top);
    // The track row under y; none on a header or below the last row.
    static const Row* trackAt(const QList<Row>& rows, double y);
    // "1 event on this track", "3 events on this track".
    static QString eventSummary(int eventCount);
    static int eventCount(const Choreography& choreography, const QString& effectID);
};
