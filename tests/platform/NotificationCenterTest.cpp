/*
 * Checks delivery by NotificationCenter: a post from the main thread calls its observers before it
 * returns, one from another thread waits for the main thread's event loop. An observer stays
 * registered as long as the handle from addObserver lives, which is why the tests keep the handles
 * in variables.
 */
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

TEST(NotificationCenterThreadSafety, PostsFromAnotherThreadArriveOnTheMainThreadInOrder) {
    NotificationCenter center;
    std::vector<int> notes;
    // Neither vector has a lock: the observer is expected to run only on the main thread, which
    // also reads them.
    std::vector<QThread*> threads;
    auto observer = center.addObserver(NotificationName::midiNoteReceived,
                                       [&](const Notification& notification) {
                                           notes.push_back(notification.userInfo["note"].toInt());
                                           threads.push_back(QThread::currentThread());
                                       });
    std::thread poster([&center] {
        for (int note = 60; note < 63; ++note)
            center.post(NotificationName::midiNoteReceived, {{"note", note}});
    });
    poster.join();
    EXPECT_TRUE(notes.empty()); // nothing runs on the posting thread
    ASSERT_EVENTUALLY_EQ(notes.size(), size_t(3), 2000);
    EXPECT_EQ(notes, (std::vector<int>{60, 61, 62}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, qApp->thread());
}

TEST(NotificationCenterTest, MainThreadPostsAreDeliveredAtOnceToObserversOfThatName) {
    NotificationCenter center;
    int blackouts = 0;
    int latency = 0;
    auto blackoutObserver = center.addObserver(NotificationName::requestBlackout,
                                               [&](const Notification&) { ++blackouts; });
    auto latencyObserver = center.addObserver(NotificationName::showLatencyMeasurement,
                                              [&](const Notification&) { ++latency; });
    // No events are processed before the checks, so only a direct call can satisfy them.
    center.post(NotificationName::requestBlackout);
    EXPECT_EQ(blackouts, 1);
    EXPECT_EQ(latency, 0);
}

TEST(NotificationCenterTest, ARemovedObserverIsNotCalledEvenFromAQueuedPost) {
    NotificationCenter center;
    int calls = 0;
    // Held by pointer so that the test can end the registration midway.
    auto observer = std::make_unique<NotificationCenter::Observer>(center.addObserver(
        NotificationName::showMainWindowRequested, [&](const Notification&) { ++calls; }));
    // Joined at once: the post is already queued when the observer goes.
    std::thread([&center] { center.post(NotificationName::showMainWindowRequested); }).join();
    observer.reset();
    // Gives the queued delivery its chance to run; it must find the observer gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, AnObserverMayRemoveAnotherDuringDelivery) {
    NotificationCenter center;
    int secondCalls = 0;
    // Starts empty and is declared first, so that the first callback can refer to it; assigning an
    // empty handle over it removes the registration.
    NotificationCenter::Observer second;
    auto first = center.addObserver(
        "Name", [&](const Notification&) { second = NotificationCenter::Observer(); });
    // Added after the first, and the test relies on delivery in that order: called earlier, this
    // one would count 1 before its removal.
    second = center.addObserver("Name", [&](const Notification&) { ++secondCalls; });
    center.post("Name");
    EXPECT_EQ(secondCalls, 0);
}
