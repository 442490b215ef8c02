/*
 * Holds the editor's commands as a table of key sequences and functions that act on the model
 * handed to them, next to the rule for when a command applies.
 */
#include "song-editor/EditorShortcuts.h"

#include "song-editor/model/SongEditorViewModel.h"

const QList<EditorShortcuts::Shortcut>& EditorShortcuts::all() {
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid.
    static const QList<Shortcut> shortcuts{
        {QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), false,
         [](SongEditorViewModel& model) { model.document().undo(); }},
        {QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false,
         [](SongEditorViewModel& model) { model.document().redo(); }},
        {QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), true,
         [](SongEditorViewModel& model) { model.editing().copySelectedEvent(); }},
        {QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), true,
         [](SongEditorViewModel& model) { model.editing().pasteEvent(); }},
        {QStringLiteral("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D), true,
         [](SongEditorViewModel& model) { model.editing().duplicateSelectedEvent(); }},
        {QStringLiteral("Go to Start"), QKeySequence(Qt::Key_Home), true,
         [](SongEditorViewModel& model) {
             // The shown playhead and the transport are moved by separate calls, both to 0.
             model.transport().setPlayheadPosition(0);
             model.transport().seek(0);
         }},
    };
    return shortcuts;
}

bool EditorShortcuts::isActive(const Shortcut& shortcut, SongDetailTab tab) {
    // Undo, with its flag false, passes on any tab; Copy passes only on the Choreography tab.
    return !shortcut.isChoreographyOnly || tab == SongDetailTab::choreography;
}
