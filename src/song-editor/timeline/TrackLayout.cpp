/*
 * Turns a choreography's events into the grouped rows of the timeline and measures them. build()
 * decides which rows exist and in what order; trackYOffset() and totalHeight() then add up the
 * fixed header height and whatever TrackRowHeights gives for each row. During an expansion the
 * rows below a moving one therefore shift with it.
 */
#include "song-editor/timeline/TrackLayout.h"

#include <algorithm>

// The set only answers whether an effect is used. The order comes from the categories, so
// reordering events never moves a row, and a category without used effects gets no header.
QList<TrackGroup> TrackLayout::build(const Choreography& choreography) {
    QSet<QString> used;
    for (const ChoreographyEvent& event : choreography.events)
        used.insert(event.effectID);
    QList<TrackGroup> layout;
    for (const EffectCategory& category : EffectCategory::allCases()) {
        QStringList rows;
        for (const QString& effectID : category.effectIDs())
            if (used.contains(effectID))
                rows.append(effectID);
        if (!rows.isEmpty())
            layout.append({category, rows});
    }
    return layout;
}

// A moving row's current height wins over its expanded or collapsed one.
double TrackRowHeights::of(const QString& effectID) const {
    if (!moving_.isEmpty())
        if (const auto moving = moving_.constFind(effectID); moving != moving_.cend())
            return *moving;
    return isExpanded(effectID) ? TrackLayout::expandedTrackHeight
                                : TrackLayout::collapsedTrackHeight;
}

// With effects A (expanded) and B in the first category, B's offset is 24 + 120 = 144.
double TrackLayout::trackYOffset(const QList<TrackGroup>& layout, const TrackRowHeights& heights,
                                 const QString& effectID) {
    double y = 0;
    for (const TrackGroup& group : layout) {
        y += categoryHeaderHeight;
        for (const QString& row : group.effectIDs) {
            if (row == effectID)
                return y;
            y += heights.of(row);
        }
    }
    return y;
}

// A single collapsed track makes 24 + 44 = 68 points, which is raised to 80.
double TrackLayout::totalHeight(const QList<TrackGroup>& layout, const TrackRowHeights& heights) {
    // Past every row, the offset is the height of them all.
    return std::max(minimumTotalHeight, trackYOffset(layout, heights, QString()));
}
