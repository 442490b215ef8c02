#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QUndoStack;
class SetlistEditor;

// "Undo" and "Redo" for the active window. A window that keeps an undo history owns a
// QUndoStack as a direct child; the items are enabled exactly when that history can undo
// (redo) and the setlist takes edits, and disabled with no active window or one without a
// history. The one history, the main window's, holds the setlist's edits: while a project is
// being read (SetlistEditor::takesEdits) a step would be refused and lost, so none is taken.
// Undo names the step it takes back ("Undo Delete Songs").
class EditMenuCommands : public QObject {
    Q_OBJECT

public:
    explicit EditMenuCommands(const SetlistEditor& setlistEditor, QObject* parent = nullptr);

    QAction* undo() const { return undo_; }
    QAction* redo() const { return redo_; }

    // Reads the active window's history again (done on every change of the active window).
    void refresh();

    // The undo history of the application's active window, if it keeps one.
    static QUndoStack* activeUndoStack();

private:
    void follow(QUndoStack* stack);
    void showEnabled();
    // "Undo" followed by the name of the step it would undo.
    void showUndoText();

    const SetlistEditor& setlistEditor_;
    QAction* undo_;
    QAction* redo_;
    QPointer<QUndoStack> stack_;
};
