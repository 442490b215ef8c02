/*
 * Turns pointer positions into either a click or a drag of an event block. Each position goes
 * through moveTo, which latches the drag state and keeps the horizontal distance; feedback reads
 * both while the pointer moves, and finish reads them to choose between selecting the event and
 * editing it.
 */
#include "song-editor/timeline/EventBlockDrag.h"

#include "song-editor/model/SongEditorViewModel.h"

#include <QLineF>

EventBlockDrag::EventBlockDrag(const QUuid& eventID, EventBlockGeometry::Grip grip,
                               QPointF pressPosition)
    : eventID_(eventID), grip_(grip), pressPosition_(pressPosition) {}

void EventBlockDrag::moveTo(QPointF position) {
    const double threshold =
        grip_ == EventBlockGeometry::Grip::body ? moveThreshold : edgeThreshold;
    // Travel counts in both directions, so a purely vertical pull also starts a drag, with
    // distance 0. The state never falls back: returning to the press point is still a drag.
    if (!isDragging_ && QLineF(pressPosition_, position).length() >= threshold)
        isDragging_ = true;
    distance_ = position.x() - pressPosition_.x();
}

EventBlockGeometry::DragFeedback EventBlockDrag::feedback() const {
    EventBlockGeometry::DragFeedback feedback;
    if (!isDragging_)
        return feedback;
    switch (grip_) {
    case EventBlockGeometry::Grip::body:
        feedback.move = distance_;
        break;
    case EventBlockGeometry::Grip::leadingEdge:
        feedback.leadingEdge = distance_;
        break;
    case EventBlockGeometry::Grip::trailingEdge:
        feedback.trailingEdge = distance_;
        break;
    }
    return feedback;
}

void EventBlockDrag::finish(QPointF position, SongEditorViewModel& model) {
    // Takes in the release position first, so a release without any move before it is judged by
    // its own travel.
    moveTo(position);
    if (!isDragging_) {
        model.selection().setSelectedEventID(eventID_);
        model.selection().setSelectedKeyframeIndex(std::nullopt);
        model.selection().setSelectedCurveID(std::nullopt);
        return;
    }
    // Points over points per second: 50 points at a zoom of 100 are 0.5 s.
    const double seconds = distance_ / model.viewport().zoomLevel();
    if (grip_ == EventBlockGeometry::Grip::body)
        model.editing().moveEvent(eventID_, seconds);
    else
        model.editing().resizeEvent(eventID_, grip_ == EventBlockGeometry::Grip::trailingEdge,
                                    seconds);
}
