#pragma once

#include "song-editor/model/SongDetailTab.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class SongEditorViewModel;

// The song editor's keyboard commands besides Space, Delete and Save: undo and redo on either
// tab; copy, paste, duplicate and Home (playhead to the start) on the Choreography tab only. On
// the other tab those keys are left to whatever else handles them.
class EditorShortcuts {
public:
    struct Shortcut {
        QString name;
        QKeySequence keys;
        bool isChoreographyOnly = false;
        std::function<void(SongEditorViewModel&)> run;
    };

    static const QList<Shortcut>& all();
    static bool isActive(const Shortcut& shortcut, SongDetailTab tab);
};
