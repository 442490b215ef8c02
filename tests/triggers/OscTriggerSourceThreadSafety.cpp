/*
 * Sends UDP datagrams to a listening OSC source and compares what its fast path is offered on the
 * receive thread with what subscribers get on the main thread. A matching trigger is offered as
 * soon as it is read, but becomes an event only when the main thread runs its events, so the tests
 * choose when to block that thread and when to let it run. The counters are atomic because the two
 * threads share them.
 */
#include "OscDatagram.h"
#include "OscTestPorts.h"

#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "triggers/OscTriggerSource.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// An OSC source listening on a free port, with a fast path that counts the notes it is offered.
struct FastPathSource {
    FastPathSource() {
        source.setFastPathTrigger([this](int note) { return offer(note); });
        port = freeUdpPort();
        source.setPort(port);
        source.setEnabled(true);
        // A UDP datagram sent to a port nobody listens on is lost, so the tests may send only once
        // the server is listening.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return source.serverState() == OscServer::State::listening(port); }, 5000));
    }

    bool offer(int note) {
        if (QThread::currentThread() == qApp->thread())
            ++offersOnMainThread;
        // The note is stored before the count goes up, so a test that sees the new count reads
        // this note or a later one.
        lastNote = note;
        ++offers;
        return true;
    }

    // Waits for the first offer on the receive thread; the main thread runs no events meanwhile,
    // so what was read waits for it.
    void waitForAnOffer() const {
        // Gives up after 1000 sleeps of 5 ms without failing, so callers check the count
        // themselves.
        for (int waited = 0; offers == 0 && waited < 5000; waited += 5)
            QThread::msleep(5);
    }

    TemporaryDefaults settings;
    RecordedEventLog eventLog;
    OscTriggerSource source{settings.store, eventLog};
    quint16 port = 0;
    std::atomic<int> offers = 0;
    std::atomic<int> offersOnMainThread = 0;
    std::atomic<int> lastNote = -1;
};

QByteArray triggerDatagram(const QByteArray& address, int note) {
    return OscDatagram().string(address).string(",i").int32(note).toByteArray();
}

} // namespace

TEST(OscTriggerSourceThreadSafety, OffersTriggersToTheFastPathOnTheReceiveThreadFirst) {
    FastPathSource fixture;
    std::vector<TriggerEvent> events;
    const auto subscription = fixture.source.eventPublisher().subscribe(
        [&](const TriggerEvent& event) { events.push_back(event); });
    // Neither a stop, another prefix, nor a note out of range reaches the fast path.
    sendDatagram(fixture.port, OscDatagram().string("/corvanel/stop").toByteArray());
    sendDatagram(fixture.port, triggerDatagram("/other/trigger", 62));
    sendDatagram(fixture.port, triggerDatagram("/corvanel/trigger", 200));
    sendDatagram(fixture.port, OscDatagram().string("/corvanel/trigger/61").toByteArray());
    // The three datagrams to be refused were sent first: had one been offered, the count or the
    // note below would differ.
    fixture.waitForAnOffer();
    EXPECT_EQ(fixture.offers, 1);
    EXPECT_EQ(fixture.lastNote, 61);
    EXPECT_EQ(fixture.offersOnMainThread, 0);
    EXPECT_TRUE(events.empty());
    // Only here does the main thread run its events again, which publishes the trigger read
    // earlier.
    ASSERT_EVENTUALLY_EQ(events.size(), size_t(1), 5000);
    EXPECT_EQ(events[0].note, 61);
}

TEST(OscTriggerSourceThreadSafety, ThePrefixAndTheFastPathChangeWhileTriggersStream) {
    FastPathSource fixture;
    std::atomic<bool> isDone = false;
    std::thread sender([&] {
        const auto socket = loopbackSocket();
        const QByteArray datagram = triggerDatagram("/corvanel/trigger", 60);
        while (!isDone) {
            socket->writeDatagram(datagram, QHostAddress::LocalHost, fixture.port);
            QThread::usleep(100);
        }
    });
    // The rounds pair both prefixes with and without a fast path: round 0 has the other prefix and
    // none, round 1 the matching prefix and one, round 2 the other prefix and one, round 3 the
    // matching prefix and none.
    for (int round = 0; round < 200; ++round) {
        fixture.source.setAddressPrefix(round % 2 ? "/corvanel" : "/elsewhere");
        fixture.source.setFastPathTrigger(
            round % 3 ? FastPathTrigger::Function([&](int note) { return fixture.offer(note); })
                      : nullptr);
        QCoreApplication::processEvents();
    }
    fixture.source.setAddressPrefix("/corvanel");
    fixture.source.setFastPathTrigger([&](int note) { return fixture.offer(note); });
    // Read after both settings are back, so that offers counted during the rounds cannot end the
    // wait.
    const int before = fixture.offers;
    ASSERT_TRUE(waitUntil([&] { return bool(fixture.offers > before); }, 5000));
    isDone = true;
    sender.join();
    fixture.source.setEnabled(false);
    EXPECT_EQ(fixture.offersOnMainThread, 0);
    EXPECT_EQ(fixture.lastNote, 60);
}

TEST(OscTriggerSourceThreadSafety, TheFastPathMatchesTheNewPrefixOnceItChanges) {
    FastPathSource fixture;
    sendDatagram(fixture.port, OscDatagram().string("/corvanel/trigger/61").toByteArray());
    ASSERT_TRUE(waitUntil([&] { return fixture.offers == 1; }, 5000));
    // Without a leading slash and with a trailing one, the prefix still has to match
    // /show/trigger/63.
    fixture.source.setAddressPrefix("show/");
    sendDatagram(fixture.port, OscDatagram().string("/corvanel/trigger/62").toByteArray());
    sendDatagram(fixture.port, OscDatagram().string("/show/trigger/63").toByteArray());
    ASSERT_TRUE(waitUntil([&] { return fixture.offers == 2; }, 5000));
    EXPECT_EQ(fixture.lastNote, 63) << "the old prefix no longer reaches the fast path";
}

TEST(OscTriggerSourceThreadSafety, WhatWasReadBeforeSwitchingOffNeverReachesTheMainThread) {
    FastPathSource fixture;
    std::vector<TriggerEvent> events;
    const auto subscription = fixture.source.eventPublisher().subscribe(
        [&](const TriggerEvent& event) { events.push_back(event); });
    sendDatagram(fixture.port, OscDatagram().string("/corvanel/trigger/61").toByteArray());
    fixture.waitForAnOffer();
    ASSERT_EQ(fixture.offers, 1);
    // The offer proves that the datagram was read, and its event still waits because the main
    // thread has run no events since. Switching off has to discard it.
    fixture.source.setEnabled(false);
    QTest::qWait(100);
    EXPECT_TRUE(events.empty());
}
