#include "platform/GpuWorkPool.h"

#include <deque>
#include <mutex>

// The work that waits, and which threads are taking from it: a thread that is not is woken by
// the next post() and then takes piece after piece until none waits.
struct GpuWorkPool::Queue {
    std::mutex mutex;
    std::deque<GpuWorkThread::Work> waiting;
    std::vector<bool> isTaking;

    // The thread's next piece; none when nothing waits, and the thread then stops taking.
    GpuWorkThread::Work next(size_t thread) {
        std::lock_guard lock(mutex);
        if (waiting.empty()) {
            isTaking[thread] = false;
            return {};
        }
        GpuWorkThread::Work work = std::move(waiting.front());
        waiting.pop_front();
        return work;
    }
};

GpuWorkPool::GpuWorkPool(int threadCount) : queue_(std::make_shared<Queue>()) {
    for (int index = 0; index < std::max(threadCount, 1); ++index)
        threads_.push_back(std::make_unique<GpuWorkThread>());
    queue_->isTaking.resize(threads_.size(), false);
}

GpuWorkPool::~GpuWorkPool() {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->waiting.clear();
    }
    threads_.clear();
}

void GpuWorkPool::post(GpuWorkThread::Work work) {
    std::vector<size_t> woken;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->waiting.push_back(std::move(work));
        for (size_t thread = 0; thread < threads_.size(); ++thread) {
            if (!queue_->isTaking[thread]) {
                queue_->isTaking[thread] = true;
                woken.push_back(thread);
            }
        }
    }
    for (const size_t thread : woken) {
        threads_[thread]->post([queue = queue_, thread](QOpenGLFunctions_4_3_Core* gl) {
            while (const GpuWorkThread::Work work = queue->next(thread))
                work(gl);
        });
    }
}
