#include "platform/media/FrameQueue.h"

#include <gtest/gtest.h>

namespace {

void pushAt(FrameQueue& queue, double time) {
    auto frame = queue.acquire();
    ASSERT_NE(frame, nullptr);
    frame->time = time;
    frame->duration = 0.5;
    queue.push(std::move(frame));
}

// The decode thread sleeps while the queue is full: the reader wakes it as soon as it takes the
// room, not a picture it shows again.
TEST(FrameQueueTest, TheReaderTellsTheListenerWhenItMakesRoom) {
    FrameQueue queue(3);
    int calls = 0;
    queue.setRoomListener([&] { ++calls; });
    for (const double time : {0.0, 0.5, 1.0})
        pushAt(queue, time);
    ASSERT_TRUE(queue.isFull());

    EXPECT_NE(queue.take(0.1), nullptr);
    EXPECT_EQ(calls, 0) << "the first picture stays queued while it is shown";
    EXPECT_NE(queue.take(1.2), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(queue.isFull());
    EXPECT_EQ(queue.take(1.3), nullptr);
    EXPECT_EQ(calls, 1);

    queue.setRoomListener({});
    pushAt(queue, 1.5);
    EXPECT_NE(queue.take(1.6), nullptr);
    EXPECT_EQ(calls, 1);
}

} // namespace
