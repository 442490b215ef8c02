/*
 * Draws the sample buckets as bars in timeline coordinates, shifted by the scroll offset, and
 * builds them only for the part of the widget that needs painting. Changes of zoom, scroll, canvas
 * width or song length repaint it, while new samples also decide whether it is visible at all.
 */
#include "song-editor/timeline/AudioWaveformView.h"

#include "audio/WaveformProvider.h"
#include "song-editor/ColorOpacity.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/timeline/TimelineScale.h"
#include "song-editor/timeline/WaveformBars.h"
#include "ui/StageStyle.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

AudioWaveformView::AudioWaveformView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("AudioWaveformView"));
    setFixedHeight(bandHeight);
    const auto repaint = [this] { update(); };
    // The three signals have the same type, so one loop can connect them all.
    for (auto signal : {&TimelineViewport::zoomLevelChanged, &TimelineViewport::scrollOffsetChanged,
                        &TimelineViewport::timelineCanvasWidthChanged})
        connect(&model.viewport(), signal, this, repaint);
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this, repaint);
    connect(&model.media().waveformProvider(), &WaveformProvider::samplesChanged, this,
            &AudioWaveformView::showWhileThereAreSamples);
    // The samples may have arrived before the connection was made, so the visibility is settled
    // once here.
    showWhileThereAreSamples();
}

double AudioWaveformView::totalWidth() const {
    const double contentWidth =
        TimelineScale::contentWidth(model_->media().songDuration(), model_->viewport().zoomLevel(),
                                    model_->viewport().timelineCanvasWidth());
    // A 200 s song at zoom 50 is 10000 points long, unless the content is narrower.
    return std::min(model_->media().songDuration() * model_->viewport().zoomLevel(), contentWidth);
}

void AudioWaveformView::showWhileThereAreSamples() {
    setVisible(!model_->media().waveformProvider().samples().empty());
    // New samples can replace old ones without a change of visibility, which alone would not
    // repaint.
    update();
}

void AudioWaveformView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const double offset = model_->viewport().scrollOffset();
    // From here on x is a timeline position: with an offset of 300, the widget's left edge is x =
    // 300.
    painter.translate(-offset, 0);
    const double left = event->rect().left() + offset;
    // QRect::right() is the last pixel inside, one less than the edge: a rect from 0 that is 100
    // wide gives 99, so 1 is added to reach 100.
    const double right = event->rect().right() + 1 + offset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(StageStyle::accent, 0.35));
    const double width = totalWidth();
    painter.drawRects(WaveformBars::bars(model_->media().waveformProvider().samples(), width,
                                         height(), left, right));
    // The centre line comes after the bars so that it stays visible across them, and it ends with
    // the song.
    const double middle = WaveformBars::centreY(height());
    painter.setPen(QPen(withOpacity(Qt::white, 0.1), 0.5));
    painter.drawLine(QPointF(0, middle), QPointF(width, middle));
}
