/*
 * Keeps whole snapshots on two stacks. undo and redo each put the caller's current choreography on
 * the other stack and return the newest from their own; recording an edit drops what could be
 * redone.
 */
#include "editor/ChoreographyHistory.h"

void ChoreographyHistory::record(const Choreography& previous) {
    undoStack_.append(previous);
    redoStack_.clear();
    if (undoStack_.size() > undoLimit)
        undoStack_.removeFirst();
}

std::optional<Choreography> ChoreographyHistory::undo(const Choreography& current) {
    if (undoStack_.isEmpty())
        return std::nullopt;
    redoStack_.append(current);
    return undoStack_.takeLast();
}

std::optional<Choreography> ChoreographyHistory::redo(const Choreography& current) {
    if (redoStack_.isEmpty())
        return std::nullopt;
    undoStack_.append(current);
    return redoStack_.takeLast();
}
