/*
 * Paints the visible stretch of thumbnails with the playhead on top, and turns pointer positions
 * into song times. Mouse positions are widget coordinates, so the scroll offset is added before
 * dividing by the zoom; painting goes the other way. Scrubbing only writes to the transport, whose
 * position signal then brings back the repaint. Changes of zoom, scroll, duration or pictures
 * repaint the whole strip, a moving playhead just the two places it touches.
 */
#include "song-editor/timeline/TimelineStrip.h"

#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/timeline/Playhead.h"
#include "song-editor/timeline/ThumbnailStripLayout.h"
#include "song-editor/timeline/TimelineScale.h"
#include "ui/StageStyle.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TimelineStrip::TimelineStrip(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("TimelineStrip"));
    setFixedHeight(stripHeight);
    // Moves without a pressed button are delivered only with tracking on, and hovering needs them.
    setMouseTracking(true);
    const auto repaint = [this] { update(); };
    for (auto signal :
         {&TimelineViewport::zoomLevelChanged, &TimelineViewport::scrollOffsetChanged})
        connect(&model.viewport(), signal, this, repaint);
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this, repaint);
    for (auto signal :
         {&ThumbnailStripProvider::thumbnailsChanged, &ThumbnailStripProvider::isLoadingChanged})
        connect(&model.media().thumbnailProvider(), signal, this, repaint);
    connect(&model.transport(), &PreviewTransport::playheadPositionChanged, this,
            &TimelineStrip::playheadMoved);
}

double TimelineStrip::playheadX() const {
    return TimelineScale::x(model_->transport().playheadPosition(),
                            model_->viewport().zoomLevel()) -
           model_->viewport().scrollOffset();
}

void TimelineStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.setClipRect(event->rect());
    paintThumbnails(painter);
    // Remembered at paint time and not when the playhead moves: after several moves before one
    // paint, this is still the position on screen that has to be erased.
    paintedPlayheadX_ = playheadX();
    Playhead::paintWithHandle(painter, paintedPlayheadX_, 0, height());
}

// The whole strip at 35 % opacity: a dark band, the pictures (or the loading note) and a
// hairline along the bottom.
void TimelineStrip::paintThumbnails(QPainter& painter) {
    // Saving and restoring confines the opacity, font and pen to this method, so the playhead
    // painted next has full strength.
    painter.save();
    painter.setOpacity(0.35);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.4f));
    const ThumbnailStripProvider& provider = model_->media().thumbnailProvider();
    // The note shows only until the first picture arrives; later ones appear while loading goes
    // on.
    if (provider.thumbnails().isEmpty() && provider.isLoading()) {
        painter.setFont(StageStyle::monospacedFont(9));
        painter.setPen(StageStyle::tertiaryText);
        painter.drawText(rect(), Qt::AlignCenter, tr("Loading video preview…"));
    } else {
        painter.translate(-model_->viewport().scrollOffset(), 0);
        // The widget's rectangle in content coordinates, to match the frames. At offset 500 it
        // starts at 500, so a thumbnail for 40 s at zoom 10, covering 400 to 420, is skipped.
        const QRectF visible = QRectF(rect()).translated(model_->viewport().scrollOffset(), 0);
        for (const ThumbnailStripProvider::Thumbnail& thumbnail : provider.thumbnails()) {
            const QRectF frame = ThumbnailStripLayout::frame(
                thumbnail.time, model_->viewport().zoomLevel(), height());
            if (frame.intersects(visible))
                painter.drawImage(
                    frame, thumbnail.image,
                    ThumbnailStripLayout::fillSource(thumbnail.image.size(), frame.size()));
        }
        // Back to widget coordinates, or the hairline would scroll away with the pictures.
        painter.resetTransform();
    }
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), StageStyle::white10);
    painter.restore();
}

void TimelineStrip::playheadMoved() {
    // The old place is repainted to erase the playhead, the new one to draw it.
    update(Playhead::paintedArea(paintedPlayheadX_, 0, height()).toAlignedRect());
    update(Playhead::paintedArea(playheadX(), 0, height()).toAlignedRect());
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position().x());
    // A move event reports no button of its own, so the held ones are read from buttons(). A drag
    // both hovers and scrubs.
    if (event->buttons() & Qt::LeftButton)
        scrubTo(event->position().x());
}

void TimelineStrip::leaveEvent(QEvent* event) {
    // No hover time means the pointer is not over the strip.
    model_->viewport().setHoverTime(std::nullopt);
    model_->media().thumbnailProvider().clearHover();
    QWidget::leaveEvent(event);
}

// The hovered time stays within the song; the picture is asked for at the pointer's own time.
void TimelineStrip::hoverAt(double x) {
    const double contentX = x + model_->viewport().scrollOffset();
    const double time = contentX / model_->viewport().zoomLevel();
    // std::clamp needs an upper limit not below the lower one, hence the inner max for a negative
    // duration.
    model_->viewport().setHoverTime(
        std::clamp(time, 0.0, std::max(model_->media().songDuration(), 0.0)));
    // Kept in content coordinates, unlike the x passed in.
    model_->viewport().setHoverMouseX(contentX);
    model_->media().thumbnailProvider().requestHoverThumbnail(time);
}

void TimelineStrip::scrubTo(double x) {
    // Pointer at 100, offset 500 and zoom 10 give 60 s, or 45 s in a song that lasts 45 s.
    const double seconds =
        TimelineScale::timeAt(x + model_->viewport().scrollOffset(), model_->viewport().zoomLevel(),
                              model_->media().songDuration());
    // The position moves the playhead shown, the seek moves the preview; scrubbing needs both.
    model_->transport().setPlayheadPosition(seconds);
    model_->transport().seek(seconds);
}
