#pragma once

#include <QPointer>
#include <QWidget>

class AudioWaveformView;
class HoverThumbnailOverlay;
class QScrollArea;
class SongEditorViewModel;
class TimeRulerView;
class TimelineStrip;
class TimelineTrackArea;

// The song editor's timeline: the ruler, the picture strip and the waveform above the track area,
// all scrolling sideways together over the song at the model's zoom; the track area also scrolls up
// and down. It tells the model its visible width and scroll position, follows the playhead while
// the preview plays (when the playhead comes near an edge of the visible area it is brought to
// the middle of its two-hundredth of the song), and brings a new event into view.
class TimelineCanvasView : public QWidget {
    Q_OBJECT

public:
    explicit TimelineCanvasView(SongEditorViewModel& model, QWidget* parent = nullptr);

    TimelineStrip* strip() const { return strip_; }
    AudioWaveformView* waveform() const { return waveform_; }
    HoverThumbnailOverlay* hoverThumbnail() const { return hoverThumbnail_; }
    TimelineTrackArea* trackArea() const { return trackArea_; }
    QScrollArea* scrollArea() const { return scrollArea_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateContentSize();
    void followPlayhead();
    void scrollToRequestedEvent();

    QPointer<SongEditorViewModel> model_;
    TimeRulerView* ruler_;
    TimelineStrip* strip_;
    AudioWaveformView* waveform_;
    QScrollArea* scrollArea_;
    TimelineTrackArea* trackArea_;
    HoverThumbnailOverlay* hoverThumbnail_;
    int followMarker_ = 0;
};
