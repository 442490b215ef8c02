/*
 * Runs the kept restore function, then sets the flag that makes QUndoStack delete the step.
 */
#include "setlist-ui/SetlistUndoStep.h"

SetlistUndoStep::SetlistUndoStep(const QString& actionName, std::function<void()> restore)
    : QUndoCommand(actionName), restore_(std::move(restore)) {}

void SetlistUndoStep::undo() {
    restore_();
    setObsolete(true);
}
