#pragma once

#include <QObject>

#include <memory>

class EffectManager;
class OutputWindowManager;
class QAction;
class SyphonOutputManager;
class VideoPlayerModel;

// The "Playback" menu: "Go Live" / "Stop Output" (Ctrl+L), "Blackout" (Escape) and "Test
// Pattern" (T). Blackout and the test pattern are enabled only while the output is live; the
// first item's title follows the output.
class PlaybackCommands : public QObject {
    Q_OBJECT

public:
    PlaybackCommands(OutputWindowManager& windowManager, VideoPlayerModel& videoModel,
                     std::shared_ptr<EffectManager> effectManager,
                     SyphonOutputManager& syphonManager, QObject* parent = nullptr);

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
