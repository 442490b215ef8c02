#pragma once

#include <atomic>
#include <cstdint>

// The frame counters of the stage output, as the audience sees it: the pictures the output
// window showed, and the source frames that were due on it and never shown (the output came too
// late for them). The output's render thread adds to them; the system monitor takes the
// per-interval counts once a second on the main thread. Every update and every take is one
// atomic operation. Previews and the song editor's preview add nothing.
class RenderStats {
public:
    static RenderStats& shared();

    // The output showed a new picture.
    void addFrame() { frameCount_.fetch_add(1, std::memory_order_relaxed); }
    // Source frames that were due on the output and never shown.
    void addDroppedFrames(int64_t count) {
        if (count <= 0)
            return;
        droppedCount_.fetch_add(count, std::memory_order_relaxed);
        totalDroppedFrames_.fetch_add(count, std::memory_order_relaxed);
    }

    // Pictures shown since the last take, setting the count back to 0.
    int64_t takeFrameCount() { return frameCount_.exchange(0, std::memory_order_relaxed); }
    // Frames dropped since the last take, setting the count back to 0.
    int64_t takeDroppedCount() { return droppedCount_.exchange(0, std::memory_order_relaxed); }

    // Reading without taking.
    int64_t frameCount() const { return frameCount_.load(std::memory_order_relaxed); }
    int64_t droppedCount() const { return droppedCount_.load(std::memory_order_relaxed); }
    // Frames dropped since the process started; never set back.
    int64_t totalDroppedFrames() const {
        return totalDroppedFrames_.load(std::memory_order_relaxed);
    }

private:
    RenderStats() = default;

    std::atomic<int64_t> frameCount_{0};
    std::atomic<int64_t> droppedCount_{0};
    std::atomic<int64_t> totalDroppedFrames_{0};
};
