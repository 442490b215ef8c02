#pragma once

#include "platform/HostClock.h"

#include <QObject>
#include <QTimer>

// The tick loop of a stopwatch: while it runs, every 10 ms, the seconds on the host clock since
// a start time. The start time is read afresh on each tick, from wherever its owner keeps it,
// and each tick computes the time anew from the clock, so late ticks never add up. The first
// tick comes at once. Main thread.
class StopwatchTicker : public QObject {
    Q_OBJECT

public:
    static constexpr int tickIntervalMs = 10;

    // `startTime` must outlive the ticker.
    StopwatchTicker(const Clock& clock, const double& startTime);

    bool isRunning() const { return timer_.isActive(); }
    double elapsed() const { return elapsed_; }

    // Ticks at once, then every 10 ms.
    void start();
    // No more ticks; `elapsed` keeps its last value.
    void stop();

Q_SIGNALS:
    void ticked();

private:
    void tick();

    const Clock& clock_;
    const double& startTime_;
    QTimer timer_;
    double elapsed_ = 0;
};
