#pragma once

#include "render/EffectCategory.h"
#include "triggers/Choreography.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>

// One category of the timeline's tracks: its header and, in the category's order, the effects
// that have events.
struct TrackGroup {
    EffectCategory category;
    QStringList effectIDs;

    bool operator==(const TrackGroup&) const = default;
};

// How high each track row is: 44 points, 120 while it is expanded. A row that is being expanded
// or collapsed lies between for the moment it moves (see TrackExpansionAnimation).
class TrackRowHeights {
public:
    TrackRowHeights() = default;
    // The rows of these effects expanded, the others collapsed.
    TrackRowHeights(QSet<QString> expanded) : expanded_(std::move(expanded)) {}
    TrackRowHeights(std::initializer_list<QString> expanded) : expanded_(expanded) {}
    // With the rows that are moving, each at its height now.
    TrackRowHeights(QSet<QString> expanded, QHash<QString, double> moving)
        : expanded_(std::move(expanded)), moving_(std::move(moving)) {}

    // Expanded, or being expanded.
    bool isExpanded(const QString& effectID) const { return expanded_.contains(effectID); }
    double of(const QString& effectID) const;

private:
    QSet<QString> expanded_;
    QHash<QString, double> moving_;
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
    static double trackYOffset(const QList<TrackGroup>& layout, const TrackRowHeights& heights,
                               const QString& effectID);
    // Headers and rows added up, at least minimumTotalHeight.
    static double totalHeight(const QList<TrackGroup>& layout, const TrackRowHeights& heights);
};
