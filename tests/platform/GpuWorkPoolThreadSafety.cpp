#include "platform/GpuWorkPool.h"

#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr auto patience = std::chrono::seconds(30);

} // namespace

// While one thread is held by a long piece, the other takes everything posted after it, in order.
TEST(GpuWorkPoolThreadSafety, AFreeThreadTakesTheWorkThatWaitsInOrder) {
    GpuWorkPool pool(2);
    std::promise<void> started;
    std::promise<void> gate;
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> allDone;
    pool.post([&, opened = gate.get_future().share()](QOpenGLFunctions_4_3_Core*) {
        started.set_value();
        opened.wait();
    });
    ASSERT_EQ(started.get_future().wait_for(patience), std::future_status::ready);
    for (int piece = 1; piece <= 4; ++piece) {
        pool.post([&, piece](QOpenGLFunctions_4_3_Core*) {
            std::lock_guard lock(mutex);
            order.push_back(piece);
            if (order.size() == 4)
                allDone.set_value();
        });
    }
    const auto done = allDone.get_future().wait_for(patience);
    gate.set_value();
    ASSERT_EQ(done, std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(GpuWorkPoolThreadSafety, WorkRunsSideBySideEachWithAContextCurrent) {
    GpuWorkPool pool(2);
    std::atomic<int> running = 0;
    std::promise<bool> first;
    std::promise<bool> second;
    // Each piece waits until the other has started too: only two threads at once get both done.
    const auto meet = [&running](std::promise<bool>& result) {
        return [&running, &result](QOpenGLFunctions_4_3_Core* gl) {
            ++running;
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (running < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            result.set_value(running == 2 && gl && QOpenGLContext::currentContext());
        };
    };
    pool.post(meet(first));
    pool.post(meet(second));
    EXPECT_TRUE(first.get_future().get());
    EXPECT_TRUE(second.get_future().get());
}

// The waiting piece can only go when the pool drops it: the piece under way waits until then.
TEST(GpuWorkPoolThreadSafety, APoolDropsTheWorkThatWaitsAndGoesCleanlyWithoutWork) {
    { GpuWorkPool idle(2); }

    std::promise<void> dropped;
    bool didRun = false;
    {
        GpuWorkPool pool(1);
        pool.post([waitingDropped = dropped.get_future().share()](QOpenGLFunctions_4_3_Core*) {
            waitingDropped.wait_for(patience);
        });
        const auto signal =
            std::shared_ptr<void>(nullptr, [&dropped](void*) { dropped.set_value(); });
        pool.post([&didRun, signal](QOpenGLFunctions_4_3_Core*) { didRun = true; });
    }
    EXPECT_FALSE(didRun);
}
