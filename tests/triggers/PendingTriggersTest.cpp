/*
 * Checks the queue that carries triggers and stops from any thread to the main thread. Adding an
 * item only stores it and asks for a turn of the main thread; the delivery callback runs when that
 * turn comes, here through processEvents. While items wait, a newer trigger of a note replaces the
 * older one and neighbouring stops merge, which bounds the queue. A manual clock decides which
 * triggers are too late, so the deadline tests need no real waiting.
 */
#include "triggers/PendingTriggers.h"
#include "support/ManualClock.h"
#include "support/RecordedEventLog.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Item = PendingTriggers::Item;

// Items as the tests write them: a note for a trigger, -1 for a stop.
constexpr int stop = -1;

// Pending triggers over a clock that the test moves, with what they deliver (notes, -1 for a
// stop) and the lines they tell the event log.
struct Fixture {
    void add(int noteOrStop, double arrivalTime) {
        pending.add(noteOrStop == stop
                        ? Item::stop(arrivalTime)
                        : Item::trigger({noteOrStop, 100, 0, TriggerSourceKind::osc, arrivalTime}));
    }
    // The items share one arrival time, since the clock moves only when a test moves it.
    void add(std::initializer_list<int> items) {
        for (const int item : items)
            add(item, clock.now());
    }

    // The queue comes last because it is built from the clock and the event log and its callback
    // writes to the members above. Being last, it is also destroyed first.
    ManualClock clock;
    std::vector<int> delivered;
    // Runs during each delivery: a delivery takes the main thread's time.
    std::function<void()> duringDelivery;
    RecordedEventLog eventLog;
    PendingTriggers pending{"OSC",
                            [this](const Item& item) {
                                delivered.push_back(item.isStop ? stop : item.event.note);
                                if (duringDelivery)
                                    duringDelivery();
                            },
                            eventLog, clock};
};

} // namespace

TEST(PendingTriggersTest, TheLatestTriggerOfANoteWinsAndStopsAreKeptInOrder) {
    struct Case {
        std::initializer_list<int> added;
        std::vector<int> delivered;
    };
    // In the second case the later 60 removes the earlier one and joins at the end, giving 61, 60.
    // In the fourth, three stops in a row become one. In the sixth, the first 60 goes, but 61
    // still keeps the two stops apart.
    const Case cases[] = {
        {{60, 61, 62}, {60, 61, 62}},
        {{60, 61, 60}, {61, 60}},
        {{60, stop, 60}, {stop, 60}},
        {{60, stop, stop, stop, 61}, {60, stop, 61}},
        // The trigger that kept two stops apart is gone: they are one stop.
        {{stop, 60, stop, 60}, {stop, 60}},
        {{60, stop, 61, stop, 60}, {stop, 61, stop, 60}},
        {{stop}, {stop}},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        fixture.add(c.added);
        EXPECT_TRUE(fixture.delivered.empty()) << "delivered on the main thread's next turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(fixture.delivered, c.delivered);
    }
}

TEST(PendingTriggersTest, AFloodWaitsAsOneTriggerPerNoteWithAStopBetweenTwo) {
    Fixture fixture;
    // Every seventh item is a stop and the rest run through the 128 notes, over and over, while
    // the main thread takes nothing out.
    for (int i = 0; i < 100'000; ++i)
        fixture.add(i % 7 == 0 ? stop : i % 128, fixture.clock.now());
    // At most one trigger waits for each of 128 notes, and stops fit only before, between and
    // after them: 128 + 1 places.
    EXPECT_LE(fixture.pending.count(), 128u + 129u);
    fixture.add({42});
    QCoreApplication::processEvents();
    ASSERT_FALSE(fixture.delivered.empty());
    EXPECT_EQ(fixture.delivered.back(), 42);
    EXPECT_EQ(fixture.pending.count(), 0u);
}

TEST(PendingTriggersTest, AllThatWaitsIsDeliveredInOneTurnOfTheMainThread) {
    Fixture fixture;
    std::vector<int> order;
    fixture.duringDelivery = [&] { order.push_back(fixture.delivered.back()); };
    fixture.add({60});
    // Queued to the main thread between the two triggers: it runs after both.
    QMetaObject::invokeMethod(
        qApp, [&] { order.push_back(0); }, Qt::QueuedConnection);
    // Joins the turn that the first add asked for, so 61 overtakes the call queued before it.
    fixture.add({61});
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector{60, 61, 0}));
}

TEST(PendingTriggersTest, TriggersThatWaitedPastTheDeadlineAreDroppedButTheLatestIsPlayed) {
    Fixture fixture;
    // Each delivery takes the main thread 0.1 s.
    fixture.duringDelivery = [&] { fixture.clock.time = fixture.clock.time + 0.1; };
    // Lateness is judged as each item's turn comes, not once at the start. Four deliveries bring
    // the clock to 0.3 s minus the stop's share: 63 is reached at 0.3 s, over the limit of 0.25 s,
    // and 64 at 0.4 s, after the stop has taken its 0.1 s.
    fixture.add({60, 61, 62, 63, stop, 64, 65});
    QCoreApplication::processEvents();
    // 60 at 0 s, 61 at 0.1 s, 62 at 0.2 s; 63 and 64 would be late, the stop is kept; 65 is the
    // latest.
    EXPECT_EQ(fixture.delivered, (std::vector{60, 61, 62, stop, 65}));
    // Two triggers were dropped, 63 and 64, but they share one line.
    ASSERT_EQ(fixture.eventLog.lines.size(), 1u);
    EXPECT_EQ(fixture.eventLog.lines[0].message,
              "ERROR: OSC triggers are coming faster than they can be "
              "played: those that wait longer than 0.25 s are dropped");
    EXPECT_TRUE(fixture.eventLog.lines[0].isError);
}

TEST(PendingTriggersTest, OneEventLogLineForEachBurstOfDrops) {
    Fixture fixture;
    const auto lateBurst = [&] {
        // Already 1 s old, so it is dropped; 61 is fresh and the latest, so it is played.
        fixture.add(60, fixture.clock.now() - 1);
        fixture.add(61, fixture.clock.now());
        QCoreApplication::processEvents();
    };
    for (int turn = 0; turn < 10; ++turn) {
        lateBurst();
        fixture.clock.time = fixture.clock.time + 1; // drops keep coming every second
    }
    EXPECT_EQ(fixture.eventLog.lines.size(), 1u);
    // The burst ends only after this long without a drop, so the next drop earns a new line. The
    // one-second gaps in the loop were too short for that.
    fixture.clock.time = fixture.clock.time + PendingTriggers::quietAfterBurst;
    lateBurst();
    EXPECT_EQ(fixture.eventLog.lines.size(), 2u);
    EXPECT_EQ(std::count(fixture.delivered.begin(), fixture.delivered.end(), 60), 0);
    // Ten turns of the loop and the burst after the quiet time make 11.
    EXPECT_EQ(std::count(fixture.delivered.begin(), fixture.delivered.end(), 61), 11);
}

TEST(PendingTriggersTest, ClearingForgetsWhatWaits) {
    Fixture fixture;
    fixture.add({60, stop});
    fixture.pending.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fixture.delivered.empty());
    // Clearing must leave the queue able to ask for another turn, or this trigger would wait
    // forever.
    fixture.add({61});
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.delivered, std::vector{61});
}

TEST(PendingTriggersTest, NothingIsDeliveredOnceTheyAreGone) {
    // Outlives the queue, so that a delivery coming after its end would be recorded here.
    std::vector<int> delivered;
    {
        ManualClock clock;
        RecordedEventLog eventLog;
        PendingTriggers pending(
            "OSC", [&](const Item& item) { delivered.push_back(item.event.note); }, eventLog,
            clock);
        pending.add(Item::trigger({60, 100, 0, TriggerSourceKind::osc, clock.now()}));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
}

TEST(PendingTriggersThreadSafety, TriggersAddedOnAnotherThreadEndWithTheLatest) {
    Fixture fixture;
    std::atomic<bool> isDone = false;
    std::thread input([&] {
        for (int i = 0; i < 50'000; ++i)
            fixture.add(i % 5 == 0 ? stop : i % 128, fixture.clock.now());
        // Added last of all, so it has to be the last delivered, however the two threads
        // interleave. The clock stands still, so no trigger is dropped as late.
        fixture.add(42, fixture.clock.now());
        isDone = true;
    });
    while (!isDone)
        QCoreApplication::processEvents();
    input.join();
    ASSERT_TRUE(waitUntil([&] { return fixture.pending.count() == 0; }, 5000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(fixture.delivered.empty());
    EXPECT_EQ(fixture.delivered.back(), 42);
}
