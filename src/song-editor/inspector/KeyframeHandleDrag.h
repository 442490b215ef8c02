#pragma once

#include "triggers/Keyframe.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

class SongEditorViewModel;

// One press on a keyframe handle of a curve lane, from press to release. Until the pointer has
// travelled 2 points it is a click, which selects the keyframe on release; beyond that every
// pointer change moves the keyframe to the pointer through the model. The whole drag is one
// undo step. When the keyframe passes a neighbour the model re-sorts the curve, and the drag
// goes on with the keyframe it grabbed, at its new index.
class KeyframeHandleDrag {
public:
    static constexpr double threshold = 2;

    KeyframeHandleDrag(const QUuid& eventID, const QString& curveID, int index,
                       QPointF pressPosition);
    KeyframeHandleDrag(const KeyframeHandleDrag&) = delete;
    KeyframeHandleDrag& operator=(const KeyframeHandleDrag&) = delete;

    int index() const { return index_; }
    bool isDragging() const { return isDragging_; }

    // The pointer moved to `position` in a lane of size `lane`; `keyframes` is the curve as the
    // model holds it now.
    void moveTo(QPointF position, QSizeF lane, const QList<Keyframe>& keyframes,
                SongEditorViewModel& model);
    // The release: a click selects the keyframe (curve first, then index); a drag ends its undo
    // step and calls nothing more.
    void finish(SongEditorViewModel& model);
    // The lane goes away mid-drag: the undo step ends without a selection.
    void abandon(SongEditorViewModel& model);

    // Where the keyframe at `index` lies once it has moved to `position` and the curve is sorted
    // again (equal positions keep their order).
    static int indexAfterMove(const QList<Keyframe>& keyframes, int index, double position);

private:
    QUuid eventID_;
    QString curveID_;
    int index_;
    QPointF pressPosition_;
    bool isDragging_ = false;
};
