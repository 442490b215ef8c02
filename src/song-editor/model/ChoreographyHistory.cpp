/*
 * Moves whole choreographies between two stacks: undo and redo each store the caller's current
 * state on the opposite stack and hand back the newest one from their own.
 */
#include "song-editor/model/ChoreographyHistory.h"

#include <utility>

void ChoreographyHistory::record(const Choreography& previous) {
    redoStack_.clear();
    // The exchange is false for a group's first edit, which is recorded, and true for later ones.
    // Those have still emptied the redo stack.
    if (isGrouping_ && std::exchange(hasRecordedInGroup_, true))
        return;
    undoStack_.append(previous);
    if (undoStack_.size() > undoLimit)
        undoStack_.removeFirst();
}

void ChoreographyHistory::beginGroup() {
    isGrouping_ = true;
    hasRecordedInGroup_ = false;
}

void ChoreographyHistory::endGroup() {
    isGrouping_ = false;
}

std::optional<Choreography> ChoreographyHistory::undo(const Choreography& current) {
    if (undoStack_.isEmpty())
        return std::nullopt;
    hasRecordedInGroup_ = false;
    redoStack_.append(current);
    return undoStack_.takeLast();
}

std::optional<Choreography> ChoreographyHistory::redo(const Choreography& current) {
    if (redoStack_.isEmpty())
        return std::nullopt;
    hasRecordedInGroup_ = false;
    undoStack_.append(current);
    return redoStack_.takeLast();
}
