/*
 * Keeps one pair of undo and redo actions pointed at whichever undo stack belongs to the active
 * window. A focus change leads through refresh() to follow(), which moves the signal connections
 * from the old stack to the new one; from then on the stack's own signals and the setlist editor's
 * keep the enabled states and the text current. showEnabled() and showUndoText() read stack_, so
 * follow() has to run before them.
 */
#include "app/EditMenuCommands.h"

#include "playback/SetlistEditor.h"

#include <QAction>
#include <QApplication>
#include <QUndoStack>
#include <QWidget>
#include <QWindow>

EditMenuCommands::EditMenuCommands(const SetlistEditor& setlistEditor, QObject* parent)
    : QObject(parent), setlistEditor_(setlistEditor) {
    undo_ = new QAction(tr("Undo"), this);
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(tr("Redo"), this);
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // The active window may differ from the one last followed, so its stack is looked up and the
    // enabled state tested again before the step is taken.
    connect(undo_, &QAction::triggered, this, [this] {
        refresh();
        if (undo_->isEnabled())
            stack_->undo();
    });
    connect(redo_, &QAction::triggered, this, [this] {
        refresh();
        if (redo_->isEnabled())
            stack_->redo();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &EditMenuCommands::refresh);
    connect(&setlistEditor_, &SetlistEditor::takesEditsChanged, this,
            &EditMenuCommands::showEnabled);
    refresh();
}

QUndoStack* EditMenuCommands::activeUndoStack() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    return window->findChild<QUndoStack*>(QString(), Qt::FindDirectChildrenOnly);
}

void EditMenuCommands::refresh() {
    follow(activeUndoStack());
    showEnabled();
    showUndoText();
}

void EditMenuCommands::showEnabled() {
    const bool takesEdits = setlistEditor_.takesEdits();
    undo_->setEnabled(stack_ && stack_->canUndo() && takesEdits);
    redo_->setEnabled(stack_ && stack_->canRedo() && takesEdits);
}

void EditMenuCommands::showUndoText() {
    const QString step = stack_ ? stack_->undoText() : QString();
    undo_->setText(step.isEmpty() ? tr("Undo") : tr("Undo %1").arg(step));
}

void EditMenuCommands::follow(QUndoStack* stack) {
    if (stack == stack_)
        return;
    // Without this, a stack left behind would still call the slots, and coming back to it would
    // connect them a second time.
    if (stack_)
        disconnect(stack_, nullptr, this, nullptr);
    stack_ = stack;
    if (stack_) {
        connect(stack_, &QUndoStack::canUndoChanged, this, &EditMenuCommands::showEnabled);
        connect(stack_, &QUndoStack::canRedoChanged, this, &EditMenuCommands::showEnabled);
        connect(stack_, &QUndoStack::undoTextChanged, this, &EditMenuCommands::showUndoText);
    }
}
