#pragma once

#include <QString>

// What the song editor's toolbar shows for the model's state: the icons that change with it and
// the texts of its controls.
class SongEditorToolbarRules {
public:
    static QString playSymbol(bool isPlaying);
    static QString followSymbol(bool isFollowing);
    static QString followToolTip(bool isFollowing);
};
