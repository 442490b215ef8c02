/*
 * Draws the time of a ticker that counts from StopwatchTimer's shared start time, and passes each
 * tick on as changed(), upon which OutputView paints it again.
 */
#include "output-ui/OutputStopwatchOverlay.h"

#include "output-ui/StopwatchTimer.h"
#include "ui/StageStyle.h"

#include <QPainter>

OutputStopwatchOverlay::OutputStopwatchOverlay(const Clock& clock, QObject* parent)
    : QObject(parent), ticker_(clock, StopwatchTimer::sharedStartTime()) {
    connect(&ticker_, &StopwatchTicker::ticked, this, &OutputStopwatchOverlay::changed);
}

void OutputStopwatchOverlay::paint(QPainter& painter, const QSizeF& size) const {
    const QRectF rect(QPointF(0, 0), size);
    // Keeps the font and pen from what is painted next.
    painter.save();
    painter.fillRect(rect, Qt::black);
    painter.setFont(StageStyle::monospacedFont(200, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, StopwatchTimer::format(elapsed()));
    painter.restore();
}
