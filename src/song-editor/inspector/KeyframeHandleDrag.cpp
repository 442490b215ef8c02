#include "song-editor/inspector/KeyframeHandleDrag.h"

#include "song-editor/inspector/CurveLaneGeometry.h"
#include "song-editor/model/EventShapes.h"
#include "song-editor/model/SongEditorViewModel.h"

#include <QLineF>

#include <algorithm>
#include <numeric>
#include <vector>

KeyframeHandleDrag::KeyframeHandleDrag(const QUuid& eventID, const QString& curveID, int index,
                                       QPointF pressPosition)
    : eventID_(eventID), curveID_(curveID), index_(index), pressPosition_(pressPosition) {}

void KeyframeHandleDrag::moveTo(QPointF position, QSizeF lane, const QList<Keyframe>& keyframes,
                                SongEditorViewModel& model) {
    if (!isDragging_) {
        if (QLineF(pressPosition_, position).length() < threshold)
            return;
        isDragging_ = true;
        model.document().beginEditGroup();
    }
    const Keyframe target = CurveLaneGeometry::keyframeAt(position, lane);
    const int movedIndex = index_;
    if (movedIndex < keyframes.size())
        index_ = indexAfterMove(keyframes, movedIndex, EventShapes::clampUnit(target.position));
    model.editing().updateKeyframe(eventID_, curveID_, movedIndex, target.position, target.value);
}

void KeyframeHandleDrag::finish(SongEditorViewModel& model) {
    if (isDragging_) {
        model.document().endEditGroup();
        return;
    }
    model.selection().setSelectedCurveID(curveID_);
    model.selection().setSelectedKeyframeIndex(index_);
}

void KeyframeHandleDrag::abandon(SongEditorViewModel& model) {
    if (isDragging_)
        model.document().endEditGroup();
}

int KeyframeHandleDrag::indexAfterMove(const QList<Keyframe>& keyframes, int index,
                                       double position) {
    std::vector<double> positions(keyframes.size());
    std::transform(keyframes.cbegin(), keyframes.cend(), positions.begin(),
                   [](const Keyframe& k) { return k.position; });
    positions[size_t(index)] = position;
    std::vector<int> order(positions.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return positions[size_t(a)] < positions[size_t(b)]; });
    return int(std::find(order.begin(), order.end(), index) - order.begin());
}
