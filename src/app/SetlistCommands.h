#pragma once

#include <QObject>

class QAction;
class VideoPlayerModel;

// The project file commands of the File menu: "Load Project…" (Ctrl+O) and "Save Project…"
// (Ctrl+S), carried out by the video player model.
class SetlistCommands : public QObject {
    Q_OBJECT

public:
    explicit SetlistCommands(VideoPlayerModel& videoModel, QObject* parent = nullptr);

    QAction* loadProject() const { return loadProject_; }
    QAction* saveProject() const { return saveProject_; }

private:
    QAction* loadProject_;
    QAction* saveProject_;
};
