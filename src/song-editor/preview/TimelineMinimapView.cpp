/*
 * Paints what MinimapGeometry works out from the model's current state, and turns presses and
 * drags back into song times. The model's signals only ask for a repaint; paintEvent() then reads
 * everything afresh except the scroll offset, which is kept in currentScrollOffset_. Painting and
 * pressing both measure from strip(), so the playhead lands under the pointer.
 */
#include "song-editor/preview/TimelineMinimapView.h"

#include "song-editor/ColorOpacity.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/preview/MinimapGeometry.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TimelineMinimapView::TimelineMinimapView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("TimelineMinimapView"));
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // update() only schedules a paint, so several signals in a row cost one repaint.
    const auto repaint = [this] { update(); };
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this, repaint);
    connect(&model.viewport(), &TimelineViewport::zoomLevelChanged, this, repaint);
    connect(&model.transport(), &PreviewTransport::playheadPositionChanged, this, repaint);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this, repaint);
    connect(&model.tracks(), &TimelineTracks::activeTrackLayoutChanged, this, repaint);
    connect(&model.viewport(), &TimelineViewport::scrollOffsetChanged, this, [this] {
        currentScrollOffset_ = model_->viewport().scrollOffset();
        update();
    });
}

QRectF TimelineMinimapView::strip() const {
    // With insets of 4, a widget 308 wide has a strip 300 wide that starts at x = 4.
    return QRectF(rect()).adjusted(sideInset, 0, -sideInset, 0);
}

void TimelineMinimapView::showEvent(QShowEvent* event) {
    // The signal reports only changes, so an offset set before this view was connected has to be
    // read when it is shown.
    currentScrollOffset_ = model_->viewport().scrollOffset();
    QWidget::showEvent(event);
}

void TimelineMinimapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = strip();
    QPainterPath rounded;
    rounded.addRoundedRect(area, 5, 5);
    // Keeps bars and box within the rounded corners.
    painter.setClipPath(rounded);
    painter.fillRect(area, QColor::fromRgbF(0, 0, 0, 0.3f));
    // The geometry counts from 0, so the origin moves to the strip's corner.
    painter.translate(area.topLeft());
    // The values fill Timeline in the order of its fields; several are plain doubles, so a swapped
    // pair would still compile. The two lists are passed as pointers and read only during this
    // call.
    const MinimapGeometry::Picture picture = MinimapGeometry::picture(
        {model_->media().songDuration(), model_->viewport().zoomLevel(),
         model_->transport().playheadPosition(), model_->viewport().timelineCanvasWidth(),
         currentScrollOffset_, &model_->document().choreography().events,
         &model_->tracks().activeTrackLayout()},
        area.width(), area.height());
    for (const MinimapGeometry::Bar& bar : picture.bars)
        painter.fillRect(bar.rect, bar.color);
    // Drawn over the bars, and the playhead over both, so neither is hidden by an event.
    if (picture.visibleBox) {
        painter.setBrush(withOpacity(Qt::white, 0.06));
        painter.setPen(QPen(withOpacity(Qt::white, 0.35), 1));
        painter.drawRect(*picture.visibleBox);
    }
    if (picture.playheadX) {
        painter.setPen(QPen(StageStyle::red, 1.5));
        painter.drawLine(QPointF(*picture.playheadX, 0),
                         QPointF(*picture.playheadX, area.height()));
    }
}

void TimelineMinimapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineMinimapView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are tested. Qt keeps sending moves to
    // the pressed widget when the pointer leaves it, and timeAt() limits those to the song.
    if (event->buttons() & Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineMinimapView::scrubTo(double x) {
    const QRectF area = strip();
    const auto time =
        MinimapGeometry::timeAt(x - area.left(), area.width(), model_->media().songDuration());
    if (!time)
        return;
    // Both calls are needed: the first moves the shown playhead, the second the player and the
    // effects, and seek() doesn't set the playhead itself.
    model_->transport().setPlayheadPosition(*time);
    model_->transport().seek(*time);
}
