#pragma once

#include <QObject>

class OutputWindowManager;
class QAction;

// The "Playback" menu: "Go Live" / "Stop Output" (Ctrl+L), "Blackout" (Escape) and "Test
// Pattern" (T). Blackout and the test pattern are enabled only while the output is live; the
// first item's title follows the output.
class PlaybackCommands : public QObject {
    Q_OBJECT

public:
    explicit PlaybackCommands(OutputWindowManager& windowManager, QObject* parent = nullptr);

    QAction* toggleOutput() const { return toggleOutput_; }
    QAction* blackout() const { return blackout_; }
    QAction* testPattern() const { return testPattern_; }

private:
    void refresh();

    OutputWindowManager& windowManager_;
    QAction* toggleOutput_;
    QAction* blackout_;
    QAction* testPattern_;
};
