#pragma once

#include "platform/GpuWorkThread.h"

#include <memory>
#include <vector>

// A few GpuWorkThreads that take their work from one queue, in the order it was posted, so that
// independent pieces of GPU work (compiling shaders and drawing their trial frames) run side by
// side: each thread takes the next piece as soon as it is free. Each piece runs on one of the
// threads, with that thread's context current.
//
// Made and destroyed on the main thread; post() from any thread. The destructor drops the work
// that waits and lets the work under way finish.
class GpuWorkPool {
public:
    explicit GpuWorkPool(int threadCount);
    ~GpuWorkPool();
    GpuWorkPool(const GpuWorkPool&) = delete;
    GpuWorkPool& operator=(const GpuWorkPool&) = delete;

    void post(GpuWorkThread::Work work);

private:
    struct Queue;
    const std::shared_ptr<Queue> queue_;
    std::vector<std::unique_ptr<GpuWorkThread>> threads_;
};
