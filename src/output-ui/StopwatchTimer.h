#pragma once

#include "output-ui/StopwatchTicker.h"
#include "platform/HostClock.h"

#include <QObject>
#include <QString>

// The stopwatch of a projector latency measurement: seconds since the last start, refreshed
// every 10 ms from the host clock. Every start also becomes the process-wide shared start time,
// from which the output window's stopwatch counts, so both screens show the same time. Main
// thread.
class StopwatchTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double elapsed READ elapsed NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)

public:
    explicit StopwatchTimer(const Clock& clock = HostClock::shared(), QObject* parent = nullptr);

    double elapsed() const { return ticker_.elapsed(); }
    bool isRunning() const { return ticker_.isRunning(); }
    // `elapsed` as seconds and hundredths, "SS:hh"; the seconds count on past 59.
    QString formattedTime() const { return format(elapsed()); }

    // (Re)starts from zero; the first tick comes at once.
    void start();
    // Stops; `elapsed` keeps its last value.
    void stop();

    // The stopwatch text of a number of seconds: "%02d:%02d" of whole seconds and hundredths.
    static QString format(double seconds);
    // The host-clock time of the most recent start of any stopwatch; 0 before the first.
    static const double& sharedStartTime() { return sharedStartTime_; }

Q_SIGNALS:
    void changed();

private:
    // Written and read on the main thread only.
    static inline double sharedStartTime_ = 0;

    const Clock& clock_;
    double startTime_ = 0;
    StopwatchTicker ticker_;
};
