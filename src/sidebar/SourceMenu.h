#pragma once

#include "playback/AddedVideo.h"

#include <QMenu>

class FileDialogs;
class SetlistEditor;
struct Song;

// The menu of a song's Source cell: another video file, or one of the built-in generators, the
// song's own checked. Choosing changes the song's source at once.
class SourceMenu : public QMenu {
    Q_OBJECT

public:
    SourceMenu(SetlistEditor& editor, FileDialogs& fileDialogs, const Song& song,
               QWidget* parent = nullptr);

Q_SIGNALS:
    // The song now plays this video file.
    void videoChosen(const AddedVideo& video);
};
