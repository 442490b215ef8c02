#include "platform/media/FrameQueue.h"

#include <utility>

namespace {
// A picture counts as due a hair before its time, against rounding of timestamps.
constexpr double dueTolerance = 0.001;
// Pictures a reader may still hold beyond the queue (the render thread's current upload).
constexpr size_t heldByReaders = 3;
} // namespace

FrameQueue::FrameQueue(size_t capacity) : capacity_(capacity) {}

void FrameQueue::setRoomListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    roomListener_ = std::move(listener);
}

bool FrameQueue::isFull() const {
    std::lock_guard lock(mutex_);
    return queue_.size() >= capacity_;
}

size_t FrameQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::shared_ptr<VideoFrame> FrameQueue::acquire() {
    std::lock_guard lock(mutex_);
    for (const auto& frame : pool_)
        if (frame.use_count() == 1) // neither queued nor held by a reader
            return frame;
    if (pool_.size() >= capacity_ + heldByReaders)
        return nullptr;
    pool_.push_back(std::make_shared<VideoFrame>());
    return pool_.back();
}

void FrameQueue::push(std::shared_ptr<VideoFrame> frame) {
    std::lock_guard lock(mutex_);
    frame->serial = nextSerial_++;
    queue_.push_back(std::move(frame));
}

void FrameQueue::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    shownSerial_ = 0;
}

void FrameQueue::dropSuperseded(double itemTime) {
    std::lock_guard lock(mutex_);
    while (queue_.size() >= 2 && queue_[1]->time <= itemTime + dueTolerance)
        queue_.pop_front();
}

std::shared_ptr<const VideoFrame> FrameQueue::take(double itemTime) {
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return nullptr;
    size_t due = 0;
    while (due + 1 < queue_.size() && queue_[due + 1]->time <= itemTime + dueTolerance)
        ++due;
    const bool isDue = queue_[due]->time <= itemTime + dueTolerance || shownSerial_ == 0;
    if (!isDue || queue_[due]->serial == shownSerial_)
        return nullptr;
    queue_.erase(queue_.begin(), queue_.begin() + long(due));
    // Serials count the pictures pushed since the last one shown (the count starts again with
    // each clear), so the gap is what was dropped unseen, here or as superseded.
    if (shownSerial_ != 0)
        missed_ += int64_t(queue_.front()->serial - shownSerial_ - 1);
    shownSerial_ = queue_.front()->serial;
    if (due > 0 && roomListener_)
        roomListener_();
    return queue_.front();
}

int64_t FrameQueue::takeMissedCount() {
    std::lock_guard lock(mutex_);
    return std::exchange(missed_, 0);
}
