#pragma once

#include "playback/AddedVideo.h"

#include <QMenu>

class FileDialogs;
class SetlistEditCommands;
class SetlistMenus;
struct Song;

// The menu of a song's Source cell: another video file, one of the built-in generators or one
// of the performer's custom kernels, the song's own with a check mark at the entry's end.
// Choosing changes the song's source at once, as one step of the undo history.
class SourceMenu : public QMenu {
    Q_OBJECT

public:
    SourceMenu(SetlistEditCommands& commands, const SetlistMenus& menus, FileDialogs& fileDialogs,
               const Song& song, QWidget* parent = nullptr);

Q_SIGNALS:
    // The song now plays this video file.
    void videoChosen(const AddedVideo& video);
};
