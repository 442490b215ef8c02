#pragma once

#include "output-ui/StopwatchTicker.h"
#include "platform/HostClock.h"

#include <QObject>

class QPainter;
class QSizeF;

// The full-window stopwatch of the output during a latency measurement: large digits on black,
// counting every 10 ms from the shared start time of the latency sheet's stopwatch, so both
// screens show the same time. Its timer runs only while it is shown. Main thread.
class OutputStopwatchOverlay : public QObject {
    Q_OBJECT

public:
    explicit OutputStopwatchOverlay(const Clock& clock = HostClock::shared(),
                                    QObject* parent = nullptr);

    // Shown: the first tick at once, then every 10 ms. Removed: the timer stops.
    void startTimer() { ticker_.start(); }
    void stopTimer() { ticker_.stop(); }
    bool isTimerRunning() const { return ticker_.isRunning(); }
    double elapsed() const { return ticker_.elapsed(); }

    void paint(QPainter& painter, const QSizeF& size) const;

Q_SIGNALS:
    void changed();

private:
    StopwatchTicker ticker_;
};
