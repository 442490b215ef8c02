/*
 * Runs a repeating precise timer whose tick stores the clock time minus the referenced start time
 * before it signals, so listeners already read the new value.
 */
#include "output-ui/StopwatchTicker.h"

StopwatchTicker::StopwatchTicker(const Clock& clock, const double& startTime)
    : clock_(clock), startTime_(startTime) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StopwatchTicker::tick);
}

void StopwatchTicker::start() {
    timer_.start();
    tick();
}

void StopwatchTicker::stop() {
    timer_.stop();
}

void StopwatchTicker::tick() {
    elapsed_ = clock_.now() - startTime_;
    Q_EMIT ticked();
}
