/*
 * Runs OscServer against real UDP sockets on the loopback interface. The server's receive thread
 * calls the fixture's handler, which stores each message under a mutex, while the tests on the
 * main thread send datagrams and poll the collected list. A test first waits until the server
 * listens, since UDP drops what is sent to a port that nobody has bound. The tests cover state
 * changes, the thread and time of delivery, occupied ports, restarts under load and bursts.
 */
#include "OscDatagram.h"
#include "OscTestPorts.h"

#include "platform/HostClock.h"
#include "support/WaitUntil.h"
#include "triggers/OscServer.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct Received {
    QString address;
    std::vector<OscArgument> arguments;
    // In seconds on the HostClock scale, so it can be compared with HostClock::seconds().
    double arrivalTime;
    bool isOnMainThread;
};

// A server whose messages are collected as its receive thread hands them on.
struct ServerFixture {
    // The handler is in place before any test calls start, so no message can come in without being
    // collected. It captures this, so the fixture must stay where it was built.
    ServerFixture() {
        server.setOnMessageReceived([this](const QString& address,
                                           const std::vector<OscArgument>& arguments,
                                           double arrivalTime) {
            std::lock_guard lock(mutex);
            received.push_back(
                {address, arguments, arrivalTime, QThread::currentThread() == qApp->thread()});
        });
    }

    // Returns a copy made under the lock, so a test can index and compare it while the receive
    // thread goes on appending.
    std::vector<Received> messages() {
        std::lock_guard lock(mutex);
        return received;
    }
    size_t count() { return messages().size(); }

    // Starts on a free port and waits until it listens.
    quint16 startListening() {
        const quint16 port = freeUdpPort();
        server.start(port);
        // An expectation and not an assertion, because GoogleTest's ASSERT macros work only in
        // functions that return void. The wait runs the event loop, so state changes that need it
        // can arrive.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.state() == OscServer::State::listening(port); }, 5000));
        return port;
    }

    std::mutex mutex;
    std::vector<Received> received; // under mutex
    OscServer server;               // stopped first: its thread writes `received`
};

} // namespace

// The state is read straight after stop with no events run in between, so stop must have finished
// its work when it returns. The recorded list also pins that one start and one stop report exactly
// two changes, with no state in between.
TEST(OscServerTest, ListensOnThePortItWasGivenAndStopsAtOnce) {
    ServerFixture fixture;
    EXPECT_EQ(fixture.server.state(), OscServer::State::stopped());
    std::vector<OscServer::State> states;
    QObject::connect(&fixture.server, &OscServer::stateChanged,
                     [&](const OscServer::State& state) { states.push_back(state); });
    const quint16 port = fixture.startListening();
    fixture.server.stop();
    EXPECT_EQ(fixture.server.state(), OscServer::State::stopped());
    EXPECT_EQ(states,
              (std::vector{OscServer::State::listening(port), OscServer::State::stopped()}));

    // Nothing sent afterwards arrives, and the state stays stopped.
    sendDatagram(port, OscDatagram().string("/late").toByteArray());
    // Gives a stray datagram time to show up; without the wait the count would be 0 in any case.
    QTest::qWait(100);
    EXPECT_EQ(fixture.count(), 0u);
    EXPECT_EQ(fixture.server.state(), OscServer::State::stopped());
}

// The empty datagram and the bundle go out first, so the two expected messages also show that bad
// input does not stop the receive loop.
TEST(OscServerTest, HandsEachParsedDatagramOnOnTheReceiveThreadAndDropsTheRest) {
    ServerFixture fixture;
    const quint16 port = fixture.startListening();
    sendDatagram(port, QByteArray());
    sendDatagram(port, "#bundle");
    sendDatagram(
        port,
        OscDatagram().string("/corvanel/trigger").string(",ii").int32(60).int32(100).toByteArray());
    sendDatagram(port, OscDatagram().string("/corvanel/stop").toByteArray());
    // The main thread runs no events while it waits.
    for (int waited = 0; fixture.count() < 2 && waited < 5000; waited += 5)
        QThread::msleep(5);
    const std::vector<Received> received = fixture.messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].address, "/corvanel/trigger");
    EXPECT_EQ(received[0].arguments,
              (std::vector{OscArgument::int32(60), OscArgument::int32(100)}));
    EXPECT_FALSE(received[0].isOnMainThread);
    EXPECT_EQ(received[1].address, "/corvanel/stop");
}

// Brackets the arrival time between a clock reading before sending and one after the message was
// seen, so it must come from the same clock and be taken in between.
TEST(OscServerTest, EachMessageCarriesTheHostClockTimeAtWhichItsDatagramWasRead) {
    ServerFixture fixture;
    const quint16 port = fixture.startListening();
    const double beforeSending = HostClock::seconds();
    sendDatagram(port,
                 OscDatagram().string("/corvanel/trigger").string(",i").int32(60).toByteArray());
    ASSERT_EVENTUALLY_EQ(fixture.count(), size_t(1), 5000);
    const double afterReceiving = HostClock::seconds();
    EXPECT_GE(fixture.messages()[0].arrivalTime, beforeSending);
    EXPECT_LE(fixture.messages()[0].arrivalTime, afterReceiving);
}

TEST(OscServerTest, APortInUseIsAnErrorWithTheReasonAndIsNeverShared) {
    const auto other = loopbackSocket();
    // The other socket even offers to share its port.
    ASSERT_TRUE(other->bind(QHostAddress::AnyIPv4, 0,
                            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    ServerFixture fixture;
    fixture.server.start(other->localPort());
    // Waits for the kind alone, because the error text comes with it and is not fixed by the test.
    ASSERT_EVENTUALLY_EQ(fixture.server.state().kind, OscServer::State::Kind::error, 5000);
    EXPECT_FALSE(fixture.server.state().errorText.isEmpty());

    // Stopped, then started again on a free port, the same server listens.
    fixture.server.stop();
    fixture.startListening();
}

// To a socket, port 0 means "pick any free port", so the server must refuse it itself. The error
// is there as soon as start returns.
TEST(OscServerTest, PortZeroIsInvalid) {
    OscServer server;
    server.start(0);
    EXPECT_EQ(server.state(), OscServer::State::error("Invalid port: 0"));
}

TEST(OscServerTest, StartsAndStopsWhileDatagramsArrive) {
    ServerFixture fixture;
    const quint16 port = freeUdpPort();
    std::atomic<bool> isDone = false;
    std::thread sender([&] {
        // Created inside the thread, because a Qt socket belongs to the thread that makes it and
        // must be used there.
        const auto socket = loopbackSocket();
        const QByteArray datagram = OscDatagram().string("/x").string(",i").int32(1).toByteArray();
        while (!isDone)
            socket->writeDatagram(datagram, QHostAddress::LocalHost, port);
    });
    // Stops and restarts 50 times under constant traffic. The first stop hits a server that was
    // never started, and the last step is a start, so the server is left running for the wait
    // below.
    for (int round = 0; round < 50; ++round) {
        fixture.server.stop();
        fixture.server.start(port);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return fixture.count() > 0; }, 5000));
    fixture.server.stop();
    // Counted after stop has returned, while the sender is still running. Datagrams keep coming
    // during the 50 ms wait, so a receive thread that outlived stop would raise the count.
    const size_t count = fixture.count();
    QTest::qWait(50);
    isDone = true;
    sender.join();
    EXPECT_EQ(fixture.count(), count); // nothing arrives once stopped
}

// The sending loop runs no events, so the server must empty its socket on its own thread without
// help from the main one. Each datagram carries its index, so message i must hold the integer i; a
// loss, a duplicate or a swap shows at the first wrong place.
TEST(OscServerTest, ABurstOf1000DatagramsWhileTheMainThreadIsBusyLosesNoneAndKeepsItsOrder) {
    ServerFixture fixture;
    const quint16 port = fixture.startListening();
    // The main thread sends the whole burst and reads nothing meanwhile.
    const auto socket = loopbackSocket();
    constexpr int count = 1000;
    for (int i = 0; i < count; ++i)
        socket->writeDatagram(OscDatagram().string("/n").string(",i").int32(i).toByteArray(),
                              QHostAddress::LocalHost, port);
    ASSERT_EVENTUALLY_EQ(fixture.count(), size_t(count), 10000);
    const std::vector<Received> received = fixture.messages();
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(received[size_t(i)].arguments, std::vector{OscArgument::int32(i)});
}
