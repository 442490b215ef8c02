#pragma once

#include <atomic>
#include <cstdint>

// The frame counters of the whole process, shared by every renderer (the output window's decks,
// the previews, the song editor's preview). Renderers add to them from their render threads;
// the system monitor takes the per-interval counts once a second on the main thread. Every
// update and every take is one atomic operation.
class RenderStats {
public:
    static RenderStats& shared();

    // A renderer committed a frame to the GPU.
    void addFrame() { frameCount_.fetch_add(1, std::memory_order_relaxed); }
    // A renderer gave up a frame because none of its in-flight slots was free.
    void addDroppedFrame() {
        droppedCount_.fetch_add(1, std::memory_order_relaxed);
        totalDroppedFrames_.fetch_add(1, std::memory_order_relaxed);
    }

    // Frames committed since the last take, setting the count back to 0.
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
