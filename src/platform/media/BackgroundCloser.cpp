/*
 * Runs queued work in order on one thread, which sleeps while the queue is empty and is joined by
 * the destructor.
 */
#include "platform/media/BackgroundCloser.h"

BackgroundCloser& BackgroundCloser::shared() {
    static BackgroundCloser closer;
    return closer;
}

BackgroundCloser::BackgroundCloser() : thread_([this] { run(); }) {}

BackgroundCloser::~BackgroundCloser() {
    {
        std::lock_guard lock(mutex_);
        isEnding_ = true;
    }
    hasWork_.notify_one();
    thread_.join();
}

void BackgroundCloser::close(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    hasWork_.notify_one();
}

void BackgroundCloser::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        hasWork_.wait(lock, [this] { return isEnding_ || !queue_.empty(); });
        // Ending alone does not stop the loop; queued work is finished first.
        if (queue_.empty())
            return;
        auto work = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked while working, so close() never waits for slow work.
        lock.unlock();
        work();
        work = nullptr; // what the work holds is let go of here, not under the lock
        lock.lock();
    }
}
