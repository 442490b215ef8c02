#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs closing work, such as a decoder that waits for its own threads, on one thread of its own
// and in the order given, so that whoever lets go of something slow to close need not wait for
// it. The work is handed over under a plain mutex (which the thread sanitizer follows, unlike
// the futex-based locks inside Qt's thread pool); what is queued when the program ends is still
// done before it exits.
class BackgroundCloser {
public:
    static BackgroundCloser& shared();

    void close(std::function<void()> work);

    BackgroundCloser(const BackgroundCloser&) = delete;
    BackgroundCloser& operator=(const BackgroundCloser&) = delete;
    ~BackgroundCloser();

private:
    BackgroundCloser();
    void run();

    std::mutex mutex_; // guards the two below
    std::deque<std::function<void()>> queue_;
    bool isEnding_ = false;
    std::condition_variable hasWork_;
    std::thread thread_;
};
