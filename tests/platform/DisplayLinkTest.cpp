/*
 * Runs a DisplayLink against the host clock and checks its timing, its thread, its stop and the
 * tasks posted to it. Callbacks run on the link's thread while the test polls from its own, so the
 * state they share is guarded by a mutex or atomic. The timing tests first let refreshes pile up,
 * then stop the link, then compare the recorded times pair by pair.
 */
#include "platform/DisplayLink.h"

#include "platform/HostClock.h"
#include "support/WaitUntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What a link's callback saw, readable from the test.
struct Refreshes {
    // Held for every access to the fields below, also by tests that read them directly after
    // stop().
    std::mutex mutex;
    std::vector<double> outputTimes;
    // Index for index with outputTimes, and on the same clock, so the two can be compared.
    std::vector<double> callTimes;
    QThread* thread = nullptr;

    // Runs on the link's thread. The clock is read after the lock is taken, so a call time is
    // never earlier than the callback's real start.
    void record(double outputTime) {
        std::lock_guard lock(mutex);
        outputTimes.push_back(outputTime);
        callTimes.push_back(HostClock::seconds());
        thread = QThread::currentThread();
    }
    // Takes the mutex itself, so it must not be called while the caller holds it.
    size_t count() {
        std::lock_guard lock(mutex);
        return outputTimes.size();
    }
};

} // namespace

TEST(DisplayLinkTest, CallsBackOnItsOwnThreadOncePerRefreshWithTheTimeOfShowing) {
    Refreshes refreshes;
    DisplayLink link([&](double outputTime) {
        refreshes.record(outputTime);
        return true;
    });
    link.setRefreshRate(100);
    EXPECT_FALSE(link.isRunning());
    link.start();
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() >= 12; }));
    link.stop();

    std::lock_guard lock(refreshes.mutex);
    EXPECT_EQ(refreshes.thread, link.thread());
    EXPECT_NE(refreshes.thread, QThread::currentThread());
    // Deadlines are absolute: whatever the wake-ups, the times step by whole periods.
    for (size_t index = 1; index < refreshes.outputTimes.size(); ++index) {
        // At 100 Hz a period is 0.01 s. A missed refresh gives a step of 0.02, which is 2 periods
        // and passes; a drift to 0.015 gives 1.5 and fails. The lower bound rejects a repeated
        // time, whose 0 periods would count as whole.
        const double step = refreshes.outputTimes[index] - refreshes.outputTimes[index - 1];
        const double periods = step / 0.01;
        EXPECT_GE(periods, 0.999) << index;
        EXPECT_NEAR(periods, std::round(periods), 1e-6) << index;
    }
    // Each frame is shown after the refresh that draws it.
    for (size_t index = 0; index < refreshes.outputTimes.size(); ++index)
        EXPECT_GT(refreshes.outputTimes[index], refreshes.callTimes[index]);
}

TEST(DisplayLinkTest, AStoppedLinkRunsPostedTasksOnItsThread) {
    std::atomic<int> refreshCount{0};
    DisplayLink link([&](double) {
        ++refreshCount;
        return true;
    });
    std::atomic<QThread*> taskThread{nullptr};
    // The link has not been started: its thread must take tasks without refreshing.
    link.post([&] { taskThread = QThread::currentThread(); });
    ASSERT_TRUE(waitUntil([&] { return taskThread != nullptr; }));
    EXPECT_EQ(taskThread, link.thread());

    int value = 0;
    link.runAndWait([&] { value = 7; });
    EXPECT_EQ(value, 7) << "done when runAndWait returns";
    EXPECT_EQ(refreshCount, 0);
}

TEST(DisplayLinkTest, StoppingWaitsForACallbackInProgress) {
    std::mutex mutex;
    std::condition_variable changed;
    bool isInside = false, mayLeave = false;
    // Hands out 0, then 1, to whichever ends first; -1 in the two below means not ended yet.
    std::atomic<int> order{0};
    std::atomic<int> callbackEnded{-1}, stopReturned{-1};
    DisplayLink link([&](double) {
        std::unique_lock lock(mutex);
        // A refresh that comes before stop() takes hold must not draw a second number and
        // overwrite the first.
        if (callbackEnded >= 0)
            return true;
        isInside = true;
        changed.notify_all();
        // Waiting releases the mutex, so the test can see isInside and set mayLeave while the
        // callback is still in progress.
        changed.wait(lock, [&] { return mayLeave; });
        callbackEnded = order++;
        return true;
    });
    link.start();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(15), [&] { return isInside; }));
    }
    std::atomic<bool> isStopping{false};
    std::thread stopper([&] {
        isStopping = true;
        link.stop();
        stopReturned = order++;
    });
    ASSERT_TRUE(waitUntil([&] { return isStopping.load(); }));
    // Give stop() a moment to block; a stop that did not wait would return first.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(stopReturned, -1);
    {
        std::lock_guard lock(mutex);
        mayLeave = true;
        changed.notify_all();
    }
    stopper.join();
    EXPECT_LT(callbackEnded, stopReturned);
    EXPECT_FALSE(link.isRunning());
}

TEST(DisplayLinkTest, ARateBelowOneCountsAsSixty) {
    DisplayLink link([](double) { return true; });
    link.setRefreshRate(0);
    EXPECT_EQ(link.refreshRate(), 60.0);
    link.setRefreshRate(144);
    EXPECT_EQ(link.refreshRate(), 144.0);
}

// A swap-paced link whose callback swapped nothing (nothing changed on screen) has nothing
// waiting for the screen: it waits for the refresh by its own clock rather than spinning.
TEST(DisplayLinkTest, ASwapPacedLinkWhoseCallbackSwappedNothingWaitsForTheRefresh) {
    Refreshes refreshes;
    DisplayLink link([&](double outputTime) {
        refreshes.record(outputTime);
        return false;
    });
    link.setRefreshRate(100);
    link.setPacedBySwap(true);
    link.start();
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() >= 6; }));
    link.stop();

    std::lock_guard lock(refreshes.mutex);
    // If call 0 announced 5.02, call 1 may not come before 5.02; a spinning link would come
    // sooner.
    for (size_t index = 1; index < refreshes.callTimes.size(); ++index)
        EXPECT_GE(refreshes.callTimes[index], refreshes.outputTimes[index - 1]) << index;
}
