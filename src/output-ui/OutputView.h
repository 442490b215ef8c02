#pragma once

#include "output-ui/ExitLiveModeHint.h"
#include "output-ui/GeometryEditorOverlay.h"
#include "output-ui/OutputStopwatchOverlay.h"
#include "output/PlaybackDeckFeed.h"
#include "platform/HostClock.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

class EffectManager;
class OutputStage;
class OutputWindowManager;
class PlayerStackView;
class SyphonOutputManager;
class VideoPlayerModel;

// Everything the audience sees on the projector, and what the performer needs there, back to
// front: black; the corner-pinned picture (the idle image, the decks, the calibration pattern,
// the latency stopwatch); the geometry editor; the hint on how to leave live mode when the
// output covers the main display. It holds no playback logic: it follows the video player model
// and the output window manager and derives from them which layers exist.
//
// The picture is one GL surface (the two decks and the idle image composited on its render
// thread); the flat composite goes to the frame share, then to the window through the corner
// pin together with the overlays, which are painted here into images. Main thread.
class OutputView : public QWidget {
    Q_OBJECT

public:
    OutputView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
               std::shared_ptr<EffectManager> effectManager, SyphonOutputManager* syphonManager,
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
    PlayerStackView* decks() const { return decks_; }
    // The test pattern's opacity as drawn: it fades in and out over 0.2 s while on screen.
    double testPatternOpacity() const { return testPatternOpacity_; }

    // The idle image and the black that fades with the decks (the surface composites these).
    void paintPicture(QPainter& painter, const QSizeF& size) const;
    // The test pattern and the stopwatch, which lie over the decks under the corner pin.
    void paintPinnedOverlays(QPainter& painter, const QSizeF& size) const;
    // The editor and the hint, which lie over the pinned picture unpinned.
    void paintUnpinnedOverlays(QPainter& painter, const QSizeF& size) const;

Q_SIGNALS:
    // The decks' sources, opacities and the idle image were taken again from playback.
    void decksUpdated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows a change of the window manager or of the latency stopwatch: the hint, the pointer
    // and the overlays.
    void reevaluate();
    void updateOverlays();
    void fadeTestPattern();
    void setPointerShape(Qt::CursorShape shape);

    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    const std::shared_ptr<EffectManager> effectManager_;
    QPointer<SyphonOutputManager> syphonManager_;
    const double renderActivityThreshold_;
    GeometryEditorOverlay editor_;
    ExitLiveModeHint hint_;
    OutputStopwatchOverlay stopwatch_;
    std::shared_ptr<OutputStage> stage_;
    PlaybackDeckFeed deckFeed_;
    PlayerStackView* decks_ = nullptr;
    QVariantAnimation testPatternFade_;
    double testPatternOpacity_ = 0;
};
