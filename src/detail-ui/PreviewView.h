#pragma once

#include "output-ui/MiniGeometryEditor.h"
#include "output/PlaybackDeckFeed.h"

#include <QWidget>

#include <memory>

class EffectManager;
class OutputStage;
class OutputWindowManager;
class PlayerStackView;
class VideoPlayerModel;

// The live preview of the detail panel: what the stage shows, drawn by a player surface of its
// own from the video player model's two decks, exactly as the output draws them, with the idle
// image. Over the picture: the playback caption while a song plays, a hint that the preview waits
// for input while nothing plays and no idle image is set, and the mini geometry editor while
// projection mapping is edited. The picture is a GL surface that widgets cannot cover, so these
// are painted into an image the surface draws over its composite.
//
// Preview pacing: at most 30 pictures a second, drawn only while the view is on screen, never
// published to the frame share. While the output is live the preview shows the output's own
// picture, scaled down (the output copies it into its mirror), instead of drawing the decks
// again. Main thread.
class PreviewView : public QWidget {
    Q_OBJECT

public:
    // A deck that fades out stops being drawn at this opacity.
    static constexpr double renderActivityThreshold = 0.15;

    PreviewView(VideoPlayerModel& videoModel, OutputWindowManager& windowManager,
                std::shared_ptr<EffectManager> effectManager, QWidget* parent = nullptr);
    ~PreviewView() override;

    // Whether MIDI learn waits for a note (the input hint says so).
    void setIsMidiLearnArmed(bool isArmed);

    PlayerStackView* decks() const { return decks_; }
    PlaybackDeckFeed& deckFeed() { return deckFeed_; }
    MiniGeometryEditor& editor() { return editor_; }
    // The hint's text while it is shown, else empty.
    QString inputHintText() const;
    bool showsPlaybackOverlay() const;
    // The caption's "mm:ss / mm:ss" ("mm:ss" for a song without a length).
    QString timeText() const;
    // The caption, the hint and the editor as laid over a picture of `size`.
    void paintOverlays(QPainter& painter, const QSizeF& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect pictureRect() const;
    void updateOverlays();
    void followOutput();
    void followMirror();

    VideoPlayerModel& videoModel_;
    OutputWindowManager& windowManager_;
    PlaybackDeckFeed deckFeed_;
    MiniGeometryEditor editor_;
    std::shared_ptr<OutputStage> stage_;
    PlayerStackView* decks_;
    bool isMidiLearnArmed_ = false;
    // The time the caption shows now.
    QString shownTimeText_;
};
