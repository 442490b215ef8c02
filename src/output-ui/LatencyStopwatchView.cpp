/*
 * Mirrors a timer's formatted time in a large label, rewriting it at each change signal; starting
 * and stopping are left to the timer's owner.
 */
#include "output-ui/LatencyStopwatchView.h"

#include "output-ui/StopwatchTimer.h"
#include "ui/StageStyle.h"

#include <QLabel>
#include <QVBoxLayout>

LatencyStopwatchView::LatencyStopwatchView(StopwatchTimer& timer, QWidget* parent)
    : QWidget(parent), timer_(timer) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first text is read directly, so the label is filled before any signal arrives.
    time_ = StageStyle::label(timer.formattedTime(), StageStyle::monospacedFont(72, QFont::Bold),
                              Qt::white, this);
    time_->setAlignment(Qt::AlignCenter);
    auto* caption = StageStyle::label(QStringLiteral("Stopwatch running on both screens"),
                                      StageStyle::captionFont(), StageStyle::secondaryText, this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(time_, 1);
    layout->addWidget(caption);
    // Using the view as context ends the connection when the view is destroyed.
    connect(&timer_, &StopwatchTimer::changed, this,
            [this] { time_->setText(timer_.formattedTime()); });
}

QString LatencyStopwatchView::timeText() const {
    return time_->text();
}
