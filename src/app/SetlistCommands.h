#pragma once

#include <QObject>

#include <functional>

class QAction;
class VideoPlayerModel;

// The project file commands of the File menu: "Load Project…" (Ctrl+O) and "Save Project…"
// (Ctrl+S), carried out by the video player model. Loading asks `mayReplaceSetlist` first and
// does nothing when it answers no.
class SetlistCommands : public QObject {
    Q_OBJECT

public:
    SetlistCommands(VideoPlayerModel& videoModel, std::function<bool()> mayReplaceSetlist,
                    QObject* parent = nullptr);

    QAction* loadProject() const { return loadProject_; }
    QAction* saveProject() const { return saveProject_; }

private:
    QAction* loadProject_;
    QAction* saveProject_;
};
