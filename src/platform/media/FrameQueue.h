#pragma once

#include "platform/media/VideoFrame.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The decoded pictures of one player, in time order, between the decode thread and the render
// thread. Its frames come from a small pool that is reused once no reader holds a frame any
// more, so steady playback allocates no picture memory.
class FrameQueue {
public:
    explicit FrameQueue(size_t capacity);

    // Called whenever the reader makes room in the queue (the decode thread waits for room while
    // the queue is full), with the queue's lock held; none calls nothing.
    void setRoomListener(std::function<void()> listener);

    // Decode side.
    bool isFull() const;
    // A frame to decode into: a pooled one that nobody holds, or null when all are in use.
    std::shared_ptr<VideoFrame> acquire();
    void push(std::shared_ptr<VideoFrame> frame);
    // Drops every queued picture (a seek or a new item); the next pick shows the first new one.
    void clear();
    // Drops the pictures that a later picture, already due at the item time, replaces.
    void dropSuperseded(double itemTime);
    size_t size() const;

    // Render side: the picture to show at the item time, or null when it is the one returned
    // last time (or none is due yet). Until a picture has been shown, the first one is shown.
    std::shared_ptr<const VideoFrame> take(double itemTime);
    // Pictures queued after one that take() returned and passed over, never returned, before
    // the next one it returned (the reader came too late for them), since the last call.
    int64_t takeMissedCount();

private:
    mutable std::mutex mutex_;
    const size_t capacity_;
    std::deque<std::shared_ptr<VideoFrame>> queue_;
    std::function<void()> roomListener_;
    std::vector<std::shared_ptr<VideoFrame>> pool_;
    uint64_t nextSerial_ = 1;
    uint64_t shownSerial_ = 0;
    int64_t missed_ = 0;
};
