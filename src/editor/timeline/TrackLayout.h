#pragma once

#include "render/EffectCategory.h"
#include "triggers/Choreography.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One category of the timeline's tracks: its header and, in the category's order, the effects
// that have events.
struct TrackGroup {
    EffectCategory category;
    QStringList effectIDs;

    bool operator==(const TrackGroup&) const = default;
};

// The rows of the song editor's timeline: one per effect that has events (several events of one
// effect share a row), grouped under the category headers in category order. Effects outside
// every category get no row; their events still play.
class TrackLayout {
public:
    static constexpr double categoryHeaderHeight = 24;
    static constexpr double collapsedTrackHeight = 44;
    static constexpr double expandedTrackHeight = 120;
    // The track area is never drawn lower than this.
    static constexpr double minimumTotalHeight = 80;

    static QList<TrackGroup> build(const Choreography& choreography);
    // The top of an effect's row: headers and rows above it added up; an effect without a row
    // lies below everything.
    static double trackYOffset(const QList<TrackGroup>& layout, const QSet<QString>& expanded,
                               const QString& effectID);
    // Headers and rows added up, at least minimumTotalHeight.
    static double totalHeight(const QList<TrackGroup>& layout, const QSet<QString>& expanded);
};
