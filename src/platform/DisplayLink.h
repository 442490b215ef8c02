#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

// The refresh clock of one output surface: a thread of its own that calls back once per refresh
// of the screen with the host time (HostClock seconds) at which the frame drawn now will be
// shown. Where the callback's buffer swap waits for the screen (vsync), the swap paces the
// thread; where it does not (X servers without vsync, such as Xvfb), the thread sleeps to
// absolute deadlines at the screen's refresh rate, so the pace does not drift. A callback that
// swapped nothing (nothing changed on screen) says so, and a swap-paced link then waits for the
// next refresh by its own clock.
//
// The thread lives as long as the link: start() and stop() only let it tick or pause. Tasks
// posted to it run on it between refreshes, also while it is stopped; the surface uses them to
// make its GL context current there and to tear it down again. The render context is moved to
// thread() before it is made current on it.
class DisplayLink {
public:
    // Returns whether it swapped the window's buffers.
    using Callback = std::function<bool(double outputTime)>;

    // The link starts stopped, at 60 Hz.
    explicit DisplayLink(Callback callback);
    // Stops, runs the tasks still posted and ends the thread.
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Refreshes per second of the screen the surface is on; rates below 1 count as 60. Takes
    // effect from the next refresh. Any thread.
    void setRefreshRate(double hertz);
    double refreshRate() const;
    // True when the callback's swap waits for the screen's refresh: the link then calls back as
    // soon as the previous callback returns. Any thread.
    void setPacedBySwap(bool isPacedBySwap);
    bool isPacedBySwap() const;

    void start();
    // Stops ticking. When called from another thread, waits until a callback in progress has
    // returned, so nothing the callback uses goes away under it.
    void stop();
    bool isRunning() const;
    // Stops ticking when `isIdle` holds, asked under the link's lock: a start() from any other
    // thread comes wholly before the question (and so is seen by it) or after the stop (and so
    // starts the link again). Does not wait for a callback in progress.
    void stopIf(const std::function<bool()>& isIdle);

    // Runs the task on the link's thread, soon. Any thread.
    void post(std::function<void()> task);
    // Runs the task on the link's thread and waits for it (at once when called there).
    void runAndWait(const std::function<void()>& task);

    QThread* thread() const { return thread_; }
    bool isLinkThread() const;

private:
    void run();

    const Callback callback_;
    QThread* thread_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    double refreshRate_ = 60;
    bool isPacedBySwap_ = false;
    bool isRunning_ = false;
    bool isInCallback_ = false;
    bool isQuitting_ = false;
};
