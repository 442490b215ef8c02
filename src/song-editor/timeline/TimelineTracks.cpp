/*
 * Keeps the track layout built from the document and the set of expanded effects, and answers row
 * positions from both; it does not watch the document, so rebuildTrackLayout has to be called
 * after an edit.
 */
#include "song-editor/timeline/TimelineTracks.h"

#include "song-editor/model/ChoreographyDocument.h"

TimelineTracks::TimelineTracks(const ChoreographyDocument& document, QObject* parent)
    : QObject(parent), document_(document),
      activeTrackLayout_(TrackLayout::build(document.choreography())) {}

void TimelineTracks::rebuildTrackLayout() {
    activeTrackLayout_ = TrackLayout::build(document_.choreography());
    Q_EMIT activeTrackLayoutChanged();
}

void TimelineTracks::toggleTrackExpanded(const QString& effectID) {
    // remove returns false when the effect was not in the set, which means it was collapsed.
    if (!expandedTrackIDs_.remove(effectID))
        expandedTrackIDs_.insert(effectID);
    Q_EMIT expandedTrackIDsChanged();
}

double TimelineTracks::trackYOffset(const QString& effectID) const {
    return TrackLayout::trackYOffset(activeTrackLayout_, expandedTrackIDs_, effectID);
}

double TimelineTracks::totalTrackHeight() const {
    return TrackLayout::totalHeight(activeTrackLayout_, expandedTrackIDs_);
}
