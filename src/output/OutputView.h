#pragma once

#include "output/ExitLiveModeHint.h"
#include "output/GeometryEditorOverlay.h"
#include "output/OutputStopwatchOverlay.h"
#include "platform/HostClock.h"

#include <QPointer>
#include <QWidget>

class EffectManager;
class OutputWindowManager;
class SyphonOutputManager;
class VideoPlayerModel;

// Everything the audience sees on the projector, and what the performer needs there, back to
// front: black; the corner-pinned picture (the idle image, the decks, the calibration pattern,
// the latency stopwatch); the geometry editor; the hint on how to leave live mode when the
// output covers the main display. It holds no playback logic: it follows the video player model
// and the output window manager and derives from them which layers exist. Main thread.
class OutputView : public QWidget {
    Q_OBJECT

public:
    OutputView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
               EffectManager& effectManager, SyphonOutputManager* syphonManager,
               double renderActivityThreshold, const Clock& clock = HostClock::shared(),
               QWidget* parent = nullptr);
    ~OutputView() override;

    double renderActivityThreshold() const { return renderActivityThreshold_; }
    bool showsEditor() const;
    bool showsHint() const;
    bool showsStopwatch() const { return stopwatch_.isTimerRunning(); }
    GeometryEditorOverlay& editor() { return editor_; }
    ExitLiveModeHint& hint() { return hint_; }
    OutputStopwatchOverlay& stopwatch() { return stopwatch_; }

    // The layers under the corner pin, in the output's own (flat) coordinates.
    void paintPinnedLayers(QPainter& painter, const QSizeF& size) const;
    // The editor and the hint, which lie over the pinned picture unpinned.
    void paintUnpinnedLayers(QPainter& painter, const QSizeF& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Follows a change of the model or the window manager.
    void reevaluate();
    void updateCursor();

    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    EffectManager& effectManager_;
    QPointer<SyphonOutputManager> syphonManager_;
    const double renderActivityThreshold_;
    GeometryEditorOverlay editor_;
    ExitLiveModeHint hint_;
    OutputStopwatchOverlay stopwatch_;
};
