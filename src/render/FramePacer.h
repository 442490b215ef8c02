#pragma once

#include <atomic>

// How often a player view draws. A view that shows the screen draws each new picture of its
// source on the refresh at which it becomes current (a 24 fps clip at 60 Hz in the 3:2 cadence),
// so every frame is shown when the screen is fast enough, and never more than once a refresh. A
// picture that moves with time alone (effects on a paused clip) is drawn again at the source's
// preferred pace: at least the least draw interval after the last drawn refresh. A preview draws
// anything, new pictures too, at most every 1/30 s. The interval is set on the main thread;
// refreshes come on the render thread.
class FramePacer {
public:
    // Link times carry a little jitter: a refresh this close to the interval still draws, so
    // that a 1/30 s interval at 60 Hz draws every second refresh, not now and then the third.
    static constexpr double jitterTolerance = 0.0005;

    // The least time between two drawn refreshes for a source that prefers `preferredFPS`:
    // 1/30 s for a preview; 1/p for 1 <= p <= 59; else 0 (every refresh).
    static double intervalFor(bool isPreview, int preferredFPS);

    // Main thread (any thread).
    void setMinDrawInterval(double seconds) { minDrawInterval_ = seconds; }
    double minDrawInterval() const { return minDrawInterval_; }

    // Render thread: whether the interval has passed at the refresh shown at `outputTime` (host
    // seconds), and the refresh that drew.
    bool isIntervalDue(double outputTime) const;
    void didDraw(double outputTime) { lastDrawTime_ = outputTime; }

private:
    std::atomic<double> minDrawInterval_{0};
    double lastDrawTime_ = 0;
};
