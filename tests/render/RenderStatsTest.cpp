/*
 * Checks the shared frame and dropped-frame counters, first on one thread and then with four
 * threads adding while the test thread takes. The counters are process-wide, so each test empties
 * the interval counts and measures the running total against a starting value.
 */
#include "render/RenderStats.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The monitor's once-a-second sample: the two interval counts are taken and start again from 0,
// the total of dropped frames keeps counting.
TEST(RenderStatsTest, TakingTheIntervalCountsLeavesTheDroppedTotal) {
    RenderStats& stats = RenderStats::shared();
    stats.takeFrameCount();
    stats.takeDroppedCount();
    const int64_t totalBefore = stats.totalDroppedFrames();

    for (int frame = 0; frame < 5; ++frame)
        stats.addFrame();
    stats.addDroppedFrames(2);
    // Adding zero must leave both dropped counts unchanged.
    stats.addDroppedFrames(0);
    EXPECT_EQ(stats.takeFrameCount(), 5);
    EXPECT_EQ(stats.takeDroppedCount(), 2);
    EXPECT_EQ(stats.frameCount(), 0);
    EXPECT_EQ(stats.droppedCount(), 0);
    EXPECT_EQ(stats.totalDroppedFrames(), totalBefore + 2);

    // A second interval starts from 0 and yields 1, while the total moves on to three above its
    // start.
    stats.addDroppedFrames(1);
    EXPECT_EQ(stats.takeDroppedCount(), 1);
    EXPECT_EQ(stats.totalDroppedFrames(), totalBefore + 3);
}

// Render threads count while the monitor takes: no count is lost or counted twice.
TEST(RenderStatsThreadSafety, CountsFromManyRenderThreadsAddUpAcrossTakes) {
    RenderStats& stats = RenderStats::shared();
    stats.takeFrameCount();
    stats.takeDroppedCount();
    const int64_t totalBefore = stats.totalDroppedFrames();
    constexpr int threadCount = 4, perThread = 20000;

    std::vector<std::thread> renderThreads;
    for (int thread = 0; thread < threadCount; ++thread)
        renderThreads.emplace_back([&stats] {
            for (int frame = 0; frame < perThread; ++frame) {
                stats.addFrame();
                // Frames 0, 4, 8 and so on drop one: 5000 per thread, 20000 in all.
                if (frame % 4 == 0)
                    stats.addDroppedFrames(1);
            }
        });
    int64_t frames = 0, dropped = 0;
    // These takes overlap the adding threads, so each returns an arbitrary share; only the sum is
    // predictable.
    for (int take = 0; take < 200; ++take) {
        frames += stats.takeFrameCount();
        dropped += stats.takeDroppedCount();
    }
    for (auto& thread : renderThreads)
        thread.join();
    // Collects what was added after the last overlapping take; the joins above ensure nothing more
    // arrives.
    frames += stats.takeFrameCount();
    dropped += stats.takeDroppedCount();

    EXPECT_EQ(frames, threadCount * perThread);
    EXPECT_EQ(dropped, threadCount * perThread / 4);
    EXPECT_EQ(stats.totalDroppedFrames() - totalBefore, threadCount * perThread / 4);
}
