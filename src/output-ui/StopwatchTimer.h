#pragma once

#include "platform/HostClock.h"

#include <QObject>
#include <QString>
#include <QTimer>

// The stopwatch of a projector latency measurement: seconds since the last start, refreshed
// every 10 ms from the host clock (so late ticks never add up). Every start also becomes the
// process-wide shared start time, from which the output window's stopwatch counts, so both
// screens show the same time. Main thread.
class StopwatchTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double elapsed READ elapsed NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)

public:
    static constexpr int tickIntervalMs = 10;

    explicit StopwatchTimer(const Clock& clock = HostClock::shared(), QObject* parent = nullptr);

    double elapsed() const { return elapsed_; }
    bool isRunning() const { return isRunning_; }
    // `elapsed` as seconds and hundredths, "SS:hh"; the seconds count on past 59.
    QString formattedTime() const { return format(elapsed_); }

    // (Re)starts from zero; the first tick comes at once.
    void start();
    // Stops; `elapsed` keeps its last value.
    void stop();

    // The stopwatch text of a number of seconds: "%02d:%02d" of whole seconds and hundredths.
    static QString format(double seconds);
    // The host-clock time of the most recent start of any stopwatch; 0 before the first.
    static double sharedStartTime();

Q_SIGNALS:
    void changed();

private:
    void tick();

    const Clock& clock_;
    QTimer timer_;
    double elapsed_ = 0;
    bool isRunning_ = false;
    double startTime_ = 0;
};
