#pragma once

#include <QString>

// What the setlist's selection buttons allow and say, for a selection and a search. Arming needs
// one song that does not play; moving needs a selection and no search (the rows shown must be
// the whole list); deleting needs a selection. Moving and deleting are edits, which also need a
// setlist that takes edits (none while a project is being read: SetlistEditor::takesEdits).
struct SetlistToolbarState {
    static inline const QString armToolTip =
        QStringLiteral("Arm / Disarm selected (preload for instant start)");
    static inline const QString moveUpToolTip = QStringLiteral("Move selection up (Alt+Up)");
    static inline const QString moveDownToolTip = QStringLiteral("Move selection down (Alt+Down)");
    static inline const QString clearSearchToolTip = QStringLiteral("Clear search to reorder");
    static inline const QString deleteToolTip = QStringLiteral("Delete selected songs");

    bool canArm = false;
    bool canMove = false;
    bool canDelete = false;
    QString moveUpHelp;
    QString moveDownHelp;

    static SetlistToolbarState of(qsizetype selectedCount, const QString& searchText,
                                  bool isSelectedSongPlaying, bool takesEdits);
};
