/*
 * Checks the boot sequence's steps, messages and minimum length without real time passing. The
 * sequence gets a hand-moved clock and a wait function that queues each continuation, and the test
 * releases these one by one. Each release moves the clock before the continuation runs, so the
 * elapsed time follows from the waits asked for plus any lateness.
 */
#include "app/BootSequence.h"

#include "support/ManualClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Every wait is recorded and lets the clock run by the time waited; the test releases it.
struct RecordedWaits {
    ManualClock clock;
    std::vector<double> durations;
    std::vector<std::function<void()>> pending;
    // Extra time that passes during each wait (a busy main thread).
    double lateness = 0;

    // The returned function keeps a pointer to this object, so the object must outlive the
    // sequence that uses it.
    BootSequence::Wait wait() {
        return [this](double seconds, std::function<void()> then) {
            durations.push_back(seconds);
            pending.push_back([this, seconds, then] {
                clock.time += seconds + lateness;
                then();
            });
        };
    }
    // Needs a pending wait. The entry leaves the queue before it is called, because the
    // continuation may queue the next wait.
    void releaseNext() {
        auto next = pending.front();
        pending.erase(pending.begin());
        next();
    }
};

} // namespace

TEST(BootSequenceTest, ShowsItsStepsInOrderAndEndsAfterAtLeastSevenTenths) {
    RecordedWaits waits;
    BootSequence boot(waits.clock, waits.wait());
    QSignalSpy messages(&boot, &BootSequence::messageChanged);
    QSignalSpy finished(&boot, &BootSequence::finished);
    EXPECT_EQ(boot.message(), QStringLiteral("Starting..."));
    EXPECT_TRUE(boot.isBooting());
    const double start = waits.clock.time;

    boot.run();
    EXPECT_EQ(boot.message(), QStringLiteral("Initializing MIDI…"));
    waits.releaseNext();
    EXPECT_EQ(boot.message(), QStringLiteral("Preparing UI…"));
    waits.releaseNext();
    EXPECT_TRUE(boot.isBooting()); // 0.4 s so far: it waits for the rest
    EXPECT_EQ(finished.count(), 0);
    waits.releaseNext();

    EXPECT_FALSE(boot.isBooting());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_GE(waits.clock.time - start, 0.7 - 1e-9);
    ASSERT_EQ(waits.durations.size(), 3u);
    EXPECT_DOUBLE_EQ(waits.durations[0], 0.2);
    EXPECT_DOUBLE_EQ(waits.durations[1], 0.2);
    // The remainder of the minimum: 0.7 - (0.2 + 0.2) = 0.3, compared with a tolerance for
    // rounding.
    EXPECT_NEAR(waits.durations[2], 0.3, 1e-9);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Initializing MIDI…"));
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Preparing UI…"));
}

TEST(BootSequenceTest, ASlowStartWaitsNoLonger) {
    RecordedWaits waits;
    // Two waits of 0.2 + 0.3 make 1.0 s, already past 0.7, so no third wait is queued.
    waits.lateness = 0.3; // each step took half a second
    BootSequence boot(waits.clock, waits.wait());
    boot.run();
    waits.releaseNext();
    waits.releaseNext();
    EXPECT_FALSE(boot.isBooting());
    EXPECT_EQ(waits.durations.size(), 2u);
}

TEST(BootSequenceTest, RunsOnceHoweverOftenItIsStarted) {
    RecordedWaits waits;
    BootSequence boot(waits.clock, waits.wait());
    boot.run();
    boot.run();
    EXPECT_EQ(waits.pending.size(), 1u);
    EXPECT_TRUE(boot.didRun());
}
