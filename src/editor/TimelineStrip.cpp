/*
 * Shows the playhead's handle on a black band and turns presses and drags into seeks. A scrub
 * writes the playhead into the model, whose signal comes back to playheadMoved() and repaints the
 * handle. Zoom, duration and scroll changes repaint the whole band.
 */
#include "editor/TimelineStrip.h"

#include "editor/Playhead.h"
#include "editor/SongEditorViewModel.h"
#include "editor/TimelineScale.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TimelineStrip::TimelineStrip(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("TimelineStrip"));
    setFixedHeight(stripHeight);
    const auto repaint = [this] { update(); };
    for (auto signal :
         {&SongEditorViewModel::zoomLevelChanged, &SongEditorViewModel::songDurationChanged,
          &SongEditorViewModel::scrollOffsetChanged})
        connect(&model, signal, this, repaint);
    connect(&model, &SongEditorViewModel::playheadPositionChanged, this,
            &TimelineStrip::playheadMoved);
}

double TimelineStrip::playheadX() const {
    return TimelineScale::x(model_->playheadPosition(), model_->zoomLevel()) -
           model_->scrollOffset();
}

void TimelineStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    paintedPlayheadX_ = playheadX();
    Playhead::paintWithHandle(painter, paintedPlayheadX_, 0, height());
}

void TimelineStrip::playheadMoved() {
    // The first rectangle clears the handle where it was last painted, the second covers its new
    // place. toAlignedRect() rounds outwards, so partly covered pixels are included.
    update(Playhead::paintedArea(paintedPlayheadX_, 0, height()).toAlignedRect());
    update(Playhead::paintedArea(playheadX(), 0, height()).toAlignedRect());
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    // A move event carries no button() of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineStrip::scrubTo(double x) {
    // Undoes the scroll shift of playheadX(): x 100 at offset 300 is timeline point 400.
    const double seconds = TimelineScale::timeAt(x + model_->scrollOffset(), model_->zoomLevel(),
                                                 model_->songDuration());
    model_->setPlayheadPosition(seconds);
    model_->seek(seconds);
}
