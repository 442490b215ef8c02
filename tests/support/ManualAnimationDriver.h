#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

// Qt's animations on this thread run on a clock that stands still until the test moves it, so
// that an animation is checked at the moments the test picks, however late the machine lets the
// test run. Installed for its lifetime.
class ManualAnimationDriver final : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }

    // Moves the animations' clock on by `milliseconds` and steps every running animation to it.
    // Qt starts an animation in two queued steps (the animation's timer, then the shared clock):
    // both are taken first, so that an animation started since the last step moves too.
    void advanceBy(qint64 milliseconds) {
        for (int step = 0; step < 2; ++step)
            QCoreApplication::sendPostedEvents();
        elapsed_ += milliseconds;
        advanceAnimation();
    }

    qint64 elapsed() const override { return elapsed_; }

protected:
    // Qt adds this clock to the time it started at: each start counts from naught.
    void start() override {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
};
