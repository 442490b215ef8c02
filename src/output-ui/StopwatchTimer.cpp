/*
 * Forwards the ticks as change notifications and restarts by setting the start time before the
 * ticker runs, because its immediate tick already reads it.
 */
#include "output-ui/StopwatchTimer.h"

#include <cmath>

StopwatchTimer::StopwatchTimer(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock), ticker_(clock, startTime_) {
    connect(&ticker_, &StopwatchTicker::ticked, this, &StopwatchTimer::changed);
}

void StopwatchTimer::start() {
    stop();
    startTime_ = clock_.now();
    sharedStartTime_ = startTime_;
    ticker_.start();
}

void StopwatchTimer::stop() {
    ticker_.stop();
    Q_EMIT changed();
}

QString StopwatchTimer::format(double seconds) {
    // 75.25 s gives 7525 hundredths, shown as "75:25".
    const auto hundredths = static_cast<long long>(std::trunc(seconds * 100));
    return QString::asprintf("%02lld:%02lld", hundredths / 100, hundredths % 100);
}
