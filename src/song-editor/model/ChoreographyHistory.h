#pragma once

#include "triggers/Choreography.h"

#include <QList>

#include <optional>

// The song editor's undo and redo stacks of whole choreographies. The undo stack keeps the 50
// most recent states recorded by edits; a new edit empties the redo stack. The edits of one
// gesture (a keyframe handle dragged across the lane) can be grouped into one undo step: only the
// state before the group's first edit is recorded.
class ChoreographyHistory {
public:
    static constexpr qsizetype undoLimit = 50;

    // An edit replaced `previous`.
    void record(const Choreography& previous);
    // Until endGroup(), edits record only the state before the first of them. An undo or redo
    // inside the group lets the next edit record again, so nothing undone is lost.
    void beginGroup();
    void endGroup();
    // The state to go back to, with `current` kept for redo; none when there is nothing to undo.
    std::optional<Choreography> undo(const Choreography& current);
    // The state to go forward to, with `current` kept for undo (beyond the limit, as redo only
    // returns states that were undone); none when there is nothing to redo.
    std::optional<Choreography> redo(const Choreography& current);

    qsizetype undoCount() const { return undoStack_.size(); }
    qsizetype redoCount() const { return redoStack_.size(); }
    const QList<Choreography>& undoStack() const { return undoStack_; }

private:
    QList<Choreography> undoStack_; // oldest first
    QList<Choreography> redoStack_;
    bool isGrouping_ = false;
    bool hasRecordedInGroup_ = false;
};
