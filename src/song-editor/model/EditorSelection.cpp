/*
 * Stores the selection and signals on every set, even when the value is the same, so a repeated
 * scroll request is announced again.
 */
#include "song-editor/model/EditorSelection.h"

void EditorSelection::setSelectedEventID(std::optional<QUuid> eventID) {
    selectedEventID_ = eventID;
    Q_EMIT selectedEventIDChanged();
}

void EditorSelection::setSelectedKeyframeIndex(std::optional<int> index) {
    selectedKeyframeIndex_ = index;
    Q_EMIT selectedKeyframeIndexChanged();
}

void EditorSelection::setSelectedCurveID(std::optional<QString> curveID) {
    selectedCurveID_ = std::move(curveID);
    Q_EMIT selectedCurveIDChanged();
}

void EditorSelection::setScrollToEventID(std::optional<QUuid> eventID) {
    scrollToEventID_ = eventID;
    Q_EMIT scrollToEventIDChanged();
}

void EditorSelection::selectNewEvent(const QUuid& eventID) {
    setSelectedEventID(eventID);
    setScrollToEventID(eventID);
}

// A pending scroll request is kept. Slots called directly by the first signal still see the old
// keyframe and curve.
void EditorSelection::clear() {
    setSelectedEventID(std::nullopt);
    setSelectedKeyframeIndex(std::nullopt);
    setSelectedCurveID(std::nullopt);
}
