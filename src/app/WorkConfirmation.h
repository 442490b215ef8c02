#pragma once

#include "ui/DialogHost.h"

#include <QObject>

class ConfirmationQuestion;
class OutputWindowManager;
class QAction;
class VideoPlayerModel;

// Asks before the performer's work is lost (ConfirmationQuestion), in a message box over the
// host's window, saving the setlist through the Save Project command when asked to: the Quit
// command (File → Quit, Ctrl+Q), and the commands that put another setlist in place of the
// setlist. A save that does not happen (its panel cancelled, or the file not written) keeps
// everything as it was: the program runs on, the setlist stays.
class WorkConfirmation : public QObject {
    Q_OBJECT

public:
    WorkConfirmation(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                     QAction& saveProject, DialogHost host, QObject* parent = nullptr);

    void requestQuit();
    // Whether `command` (its name, "Load Project") may replace the setlist now: at once when it
    // is saved; else when the performer chose not to save it, or saved it.
    bool mayReplaceSetlist(const QString& command);

private:
    // Asks the question, if there is one, and saves when asked to; false when the command must
    // not go on.
    bool mayGoOn(const ConfirmationQuestion& question);

    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    QAction& saveProject_;
    DialogHost host_;
};
