/*
 * Stacks the ruler, strip and waveform over a scroll area that holds only the track area. The
 * horizontal scroll bar is the source of the scroll position: its value goes to the model's
 * viewport, from which the ruler and strip take their offset. Following the playhead and revealing
 * an event therefore just move the scroll bars. The track area's size is set here from song
 * duration, zoom and track heights, and has to be updated whenever one of them or the visible area
 * changes.
 */
#include "song-editor/timeline/TimelineCanvasView.h"

#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/timeline/AudioWaveformView.h"
#include "song-editor/timeline/HoverThumbnailOverlay.h"
#include "song-editor/timeline/TimeRulerView.h"
#include "song-editor/timeline/TimelineScale.h"
#include "song-editor/timeline/TimelineStrip.h"
#include "song-editor/timeline/TimelineTrackArea.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TimelineCanvasView::TimelineCanvasView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), ruler_(new TimeRulerView(model, this)),
      strip_(new TimelineStrip(model, this)), waveform_(new AudioWaveformView(model, this)),
      scrollArea_(new QScrollArea(this)), trackArea_(new TimelineTrackArea(model)) {
    setObjectName(QStringLiteral("TimelineCanvasView"));
    // Without this the widget would not paint the translucent Window colour set below.
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.5f));
    setPalette(shade);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ruler_);
    layout->addWidget(strip_);
    layout->addWidget(waveform_);
    layout->addWidget(scrollArea_, 1);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The track area was created without a parent; the scroll area takes ownership of it here.
    scrollArea_->setWidget(trackArea_);
    // The scroll area must leave the track area's size alone, since updateContentSize sets it.
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The visible width is that of the scroll area's viewport, which also changes when the
    // vertical scroll bar comes or goes, so resizes are watched there and not on this widget.
    scrollArea_->viewport()->installEventFilter(this);
    hoverThumbnail_ = new HoverThumbnailOverlay(model, trackArea_);

    connect(scrollArea_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { model_->viewport().setScrollOffset(value); });
    connect(&model.viewport(), &TimelineViewport::zoomLevelChanged, this,
            &TimelineCanvasView::updateContentSize);
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this,
            &TimelineCanvasView::updateContentSize);
    for (auto signal :
         {&TimelineTracks::activeTrackLayoutChanged, &TimelineTracks::expandedTrackIDsChanged})
        connect(&model.tracks(), signal, this, &TimelineCanvasView::updateContentSize);
    connect(&model.transport(), &PreviewTransport::playheadPositionChanged, this,
            &TimelineCanvasView::followPlayhead);
    connect(&model.selection(), &EditorSelection::scrollToEventIDChanged, this,
            &TimelineCanvasView::scrollToRequestedEvent);
    // Gives the track area its first size, before any signal has arrived.
    updateContentSize();
}

bool TimelineCanvasView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        // The model learns the new width first, then the content is fitted to it. The event is
        // only observed and goes on to the scroll area.
        model_->viewport().setTimelineCanvasWidth(scrollArea_->viewport()->width());
        updateContentSize();
    }
    return QWidget::eventFilter(watched, event);
}

void TimelineCanvasView::updateContentSize() {
    const QWidget* viewport = scrollArea_->viewport();
    const double width = TimelineScale::contentWidth(
        model_->media().songDuration(), model_->viewport().zoomLevel(), viewport->width());
    // At least as high as the viewport, so the track area fills it even with few tracks.
    const double height = std::max(model_->tracks().totalTrackHeight(), double(viewport->height()));
    trackArea_->resize(int(std::ceil(width)), int(std::ceil(height)));
}

void TimelineCanvasView::followPlayhead() {
    const int marker = TimelineScale::followMarkerIndex(model_->transport().playheadPosition(),
                                                        model_->media().songDuration());
    if (marker == followMarker_)
        return;
    // Stored before the checks below, so the slice is tracked while paused too. Turning following
    // on in the middle of a slice scrolls nothing until the playhead enters the next one.
    followMarker_ = marker;
    if (!model_->viewport().isFollowPlayhead() || !model_->transport().isPlaying())
        return;
    const double visibleWidth = scrollArea_->viewport()->width();
    const double x =
        TimelineScale::x(model_->transport().playheadPosition(), model_->viewport().zoomLevel());
    if (!TimelineScale::needsFollowScroll(x, model_->viewport().scrollOffset(), visibleWidth))
        return;
    // Example: 200 s at zoom 10 is 2000 wide, so a slice is 10. With 600 visible from offset 0,
    // the limit is 510; at 51.1 s the playhead is at 511 in slice 51, and the bar goes to 51.5 ×
    // 10 − 300 = 215. The scroll bar keeps the value within its range at both ends of the song.
    const double sliceWidth = trackArea_->width() / double(TimelineScale::followMarkerCount);
    scrollArea_->horizontalScrollBar()->setValue(
        int(std::lround((marker + 0.5) * sliceWidth - visibleWidth / 2)));
}

void TimelineCanvasView::scrollToRequestedEvent() {
    const std::optional<QUuid> eventID = model_->selection().scrollToEventID();
    // An empty request, such as the one the timer below sets, ends here.
    if (!eventID)
        return;
    for (const ChoreographyEvent& event : model_->document().choreography().events) {
        if (event.id != *eventID)
            continue;
        const QRectF block = trackArea_->blockRect(event);
        // Margins of half the viewport bring the block's centre to the middle, as far as the
        // scroll range allows.
        scrollArea_->ensureVisible(int(block.center().x()), int(block.center().y()),
                                   scrollArea_->viewport()->width() / 2,
                                   scrollArea_->viewport()->height() / 2);
    }
    // Cleared after this turn, so that the same event can be asked for again.
    QTimer::singleShot(0, model_, [model = model_] {
        // The captured QPointer is null if the model has gone by then.
        if (model)
            model->selection().setScrollToEventID(std::nullopt);
    });
}
