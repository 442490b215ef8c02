#pragma once

#include "song-editor/timeline/EventBlockGeometry.h"

#include <QPointF>
#include <QUuid>

class SongEditorViewModel;

// One press on an event block, from press to release. Until the pointer has travelled the
// grip's threshold (4 points on the body, 2 on an edge strip) it is a click, which selects the
// event; beyond it, it is a move or an edge drag whose unsnapped feedback the block shows while
// it lasts and which ends in exactly one model call, so a whole drag is one undo step. The
// distance is measured from the press, so the block stays under the point that was grabbed.
class EventBlockDrag {
public:
    static constexpr double moveThreshold = 4;
    static constexpr double edgeThreshold = 2;

    EventBlockDrag(const QUuid& eventID, EventBlockGeometry::Grip grip, QPointF pressPosition);

    const QUuid& eventID() const { return eventID_; }
    EventBlockGeometry::Grip grip() const { return grip_; }
    bool isDragging() const { return isDragging_; }

    void moveTo(QPointF position);
    // The displacement the block shows now; none while it is still a click.
    EventBlockGeometry::DragFeedback feedback() const;
    // The release: a click selects the event (and clears the keyframe and curve selection); a
    // drag moves or resizes it by its distance at the model's zoom, and leaves the selection.
    void finish(QPointF position, SongEditorViewModel& model);

private:
    QUuid eventID_;
    EventBlockGeometry::Grip grip_;
    QPointF pressPosition_;
    double distance_ = 0;
    bool isDragging_ = false;
};
