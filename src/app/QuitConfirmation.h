#pragma once

#include <QObject>

class OutputWindowManager;
class QAction;
class VideoPlayerModel;

// The Quit command (File → Quit, Ctrl+Q): asks first when a setlist would be lost or a live
// output would go dark (QuitQuestion), in a message box over the active window, then quits,
// saving the setlist through the Save Project command when asked to. A save that does not happen
// (its panel cancelled, or the file not written) keeps the program running.
class QuitConfirmation : public QObject {
    Q_OBJECT

public:
    QuitConfirmation(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                     QAction& saveProject, QObject* parent = nullptr);

    void requestQuit();

private:
    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    QAction& saveProject_;
};
