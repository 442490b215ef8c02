#include "output-ui/StopwatchTimer.h"

#include <cmath>

namespace {

// Written and read on the main thread only.
double sharedStart = 0;

} // namespace

StopwatchTimer::StopwatchTimer(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StopwatchTimer::tick);
}

void StopwatchTimer::start() {
    stop();
    const double now = clock_.now();
    startTime_ = now;
    sharedStart = now;
    isRunning_ = true;
    Q_EMIT changed();
    timer_.start();
    // The first tick is due at once, not one interval later.
    QMetaObject::invokeMethod(this, &StopwatchTimer::tick, Qt::QueuedConnection);
}

void StopwatchTimer::stop() {
    timer_.stop();
    isRunning_ = false;
    Q_EMIT changed();
}

void StopwatchTimer::tick() {
    if (!isRunning_)
        return;
    elapsed_ = clock_.now() - startTime_;
    Q_EMIT changed();
}

QString StopwatchTimer::format(double seconds) {
    const auto hundredths = static_cast<long long>(std::trunc(seconds * 100));
    return QString::asprintf("%02lld:%02lld", hundredths / 100, hundredths % 100);
}

double StopwatchTimer::sharedStartTime() {
    return sharedStart;
}
