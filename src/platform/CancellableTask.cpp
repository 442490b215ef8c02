/*
 * Holds one piece of work behind a single-shot timer; schedule() replaces it, and runNow() empties
 * the slot before calling it.
 */
#include "platform/CancellableTask.h"

#include <algorithm>
#include <cmath>

CancellableTask::CancellableTask(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CancellableTask::runNow);
}

void CancellableTask::schedule(double delaySeconds, std::function<void()> work) {
    work_ = std::move(work);
    // Rounded to whole milliseconds: 0.0126 s gives 13, and a negative delay gives 0.
    timer_.start(std::max(0, int(std::lround(delaySeconds * 1000))));
}

void CancellableTask::cancel() {
    timer_.stop();
    work_ = nullptr;
}

void CancellableTask::runNow() {
    timer_.stop();
    // The work may schedule the next piece of work into this same slot.
    if (auto work = std::exchange(work_, nullptr))
        work();
}
