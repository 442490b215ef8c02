#include "output-ui/OutputStopwatchOverlay.h"

#include "output-ui/StopwatchTimer.h"
#include "ui/StageStyle.h"

#include <QPainter>

OutputStopwatchOverlay::OutputStopwatchOverlay(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(StopwatchTimer::tickIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &OutputStopwatchOverlay::tick);
}

void OutputStopwatchOverlay::startTimer() {
    timer_.start();
    tick();
}

void OutputStopwatchOverlay::stopTimer() {
    timer_.stop();
}

void OutputStopwatchOverlay::tick() {
    elapsed_ = clock_.now() - StopwatchTimer::sharedStartTime();
    Q_EMIT changed();
}

void OutputStopwatchOverlay::paint(QPainter& painter, const QSizeF& size) const {
    const QRectF rect(QPointF(0, 0), size);
    painter.save();
    painter.fillRect(rect, Qt::black);
    painter.setFont(StageStyle::monospacedFont(200, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, StopwatchTimer::format(elapsed_));
    painter.restore();
}
