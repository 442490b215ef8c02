#pragma once

#include <atomic>

// Decides, for each refresh of a player view's display link, whether the view draws: only when
// at least the least draw interval has passed since the last refresh that drew. The interval
// follows the source's preferred frame rate (every refresh for 60 and above), or 1/30 s for a
// preview. The interval is set on the main thread; refreshes come on the render thread.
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

    // Render thread: whether the refresh shown at `outputTime` (host seconds) draws.
    bool shouldDraw(double outputTime);
    double lastDrawTime() const { return lastDrawTime_; }

private:
    std::atomic<double> minDrawInterval_{0};
    double lastDrawTime_ = 0;
};
