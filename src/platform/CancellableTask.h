#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// One slot for a piece of work that runs once on the main thread after a delay, unless it is
// cancelled or replaced first. It lives on the main thread; the work never outlives the slot.
class CancellableTask : public QObject {
    Q_OBJECT
public:
    explicit CancellableTask(QObject* parent = nullptr);

    // Runs `work` `delaySeconds` from now (at the next turn of the event loop when the delay is
    // not above 0), replacing any work still pending.
    void schedule(double delaySeconds, std::function<void()> work);
    void cancel();
    bool isPending() const { return timer_.isActive(); }
    // The delay of the pending work, in milliseconds.
    int intervalMilliseconds() const { return timer_.interval(); }
    // Runs the pending work now, as the timer would (for tests that drive time by hand).
    void runNow();

private:
    QTimer timer_;
    std::function<void()> work_;
};
