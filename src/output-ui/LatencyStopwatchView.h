#pragma once

#include <QWidget>

class QLabel;
class StopwatchTimer;

// The latency sheet's stopwatch: the running time in large digits and, below it, "Stopwatch
// running on both screens".
class LatencyStopwatchView : public QWidget {
    Q_OBJECT

public:
    explicit LatencyStopwatchView(StopwatchTimer& timer, QWidget* parent = nullptr);

    QString timeText() const;

private:
    StopwatchTimer& timer_;
    QLabel* time_;
};
