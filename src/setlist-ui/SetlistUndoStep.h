#pragma once

#include <QUndoCommand>

#include <functional>

// One step of the main window's undo history for an edit of the setlist. The edit is made before
// its step is registered, so registering does nothing; undoing puts the kept state back and
// takes the step off the history, so that it is never offered for Redo.
class SetlistUndoStep : public QUndoCommand {
public:
    SetlistUndoStep(const QString& actionName, std::function<void()> restore);

    void redo() override {}
    void undo() override;

private:
    std::function<void()> restore_;
};
