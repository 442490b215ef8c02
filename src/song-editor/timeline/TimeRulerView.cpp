/*
 * Paints the ruler from the model's zoom, scroll offset, tempo and song duration, and keeps only
 * the model pointer. The widget does not scroll itself: ticks are computed in content coordinates
 * and shifted left by the scroll offset. A change of any of these values schedules a repaint, and
 * paintEvent reads them afresh.
 */
#include "song-editor/timeline/TimeRulerView.h"

#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/timeline/RulerTicks.h"
#include "song-editor/timeline/TimelineScale.h"
#include "ui/StageStyle.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr double majorTickLength = 12;
constexpr double minorTickLength = 6;
constexpr double labelCentreAboveBottom = 18;
constexpr double labelInset = 2;
// A label starts right of its tick: ticks this far left of the painted stretch still show one.
constexpr double labelReach = 40;
constexpr double tickReachBeyondEnd = 10;

} // namespace

TimeRulerView::TimeRulerView(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("TimeRulerView"));
    setFixedHeight(rulerHeight);
    const auto repaint = [this] { update(); };
    // Looping over a braced list needs member pointers of one type, so a signal with another
    // signature needs its own connect.
    for (auto signal : {&TimelineViewport::zoomLevelChanged, &TimelineViewport::scrollOffsetChanged,
                        &TimelineViewport::timelineCanvasWidthChanged})
        connect(&model.viewport(), signal, this, repaint);
    for (auto signal :
         {&TempoGrid::gridModeChanged, &TempoGrid::bpmChanged, &TempoGrid::beatsPerBarChanged})
        connect(&model.tempo(), signal, this, repaint);
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this, repaint);
}

void TimeRulerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(0, 0, 0, 0.85f));
    const double offset = model_->viewport().scrollOffset();
    const double zoom = model_->viewport().zoomLevel();
    const double contentWidth = TimelineScale::contentWidth(
        model_->media().songDuration(), zoom, model_->viewport().timelineCanvasWidth());
    // Widget x plus the scroll offset is content x. With offset 500 and a paint from x = 0, ticks
    // are asked for from 460, which keeps a label whose tick has already left on the left.
    const double fromX = offset + event->rect().left() - labelReach;
    const double toX = std::min(offset + event->rect().right(), contentWidth) + tickReachBeyondEnd;
    // The tempo is dereferenced only on the branch where countsBeats has chosen beats, so that
    // check must stay ahead of it.
    const QList<RulerTick> ticks =
        RulerTicks::countsBeats(model_->tempo().gridMode(), model_->tempo().bpm())
            ? RulerTicks::inBeats(zoom, model_->media().songDuration(), *model_->tempo().bpm(),
                                  model_->tempo().beatsPerBar(), fromX, toX)
            : RulerTicks::inSeconds(zoom, model_->media().songDuration(), fromX, toX);
    const double bottom = height();
    painter.setFont(StageStyle::monospacedFont(9));
    for (const RulerTick& tick : ticks) {
        const double x = tick.x - offset;
        const double length = tick.isMajor ? majorTickLength : minorTickLength;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, tick.isMajor ? 0.5f : 0.2f), 1));
        painter.drawLine(QPointF(x, bottom - length), QPointF(x, bottom));
        // The text box is 16 high around a centre 18 above the bottom: y 2 to 18 in a ruler of 28.
        if (!tick.label.isEmpty())
            painter.drawText(QRectF(x + labelInset, bottom - labelCentreAboveBottom - 8, 200, 16),
                             Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    }
    // Drawn after the ticks, so the line runs over their feet.
    painter.fillRect(QRectF(0, bottom - 1, width(), 1), StageStyle::surfaceStroke);
}
