#include "services/HttpListener.h"

#include "HttpTestClient.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

QByteArray bigBody(const QByteArray& path) {
    return path == "/big" ? QByteArray(8 * 1024 * 1024, 'x') : QByteArray();
}

// The sockets this process holds open on its side of the port's connections (the listening
// socket is not one of them).
int heldSockets(quint16 port) {
    int held = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        int isListening = 0;
        socklen_t flagSize = sizeof isListening;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            local.sin_family == AF_INET && ntohs(local.sin_port) == port &&
            ::getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &isListening, &flagSize) == 0 &&
            !isListening)
            ++held;
    }
    return held;
}

// Lets this process open at least `count` files at once, as far as its hard limit allows.
void allowOpenFiles(rlim_t count) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < count) {
        limit.rlim_cur = std::min(count, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Clients on a thread of their own, one after the other, that each send a whole request and then
// a byte every `interval`, reading nothing, as long as the server takes what they send.
class TricklingClients {
public:
    TricklingClients(quint16 port, int count, std::chrono::milliseconds interval)
        : thread_([this, port, count, interval] { run(port, count, interval); }) {}
    // The server's thread keeps accepting meanwhile, so that no client waits for it in vain.
    ~TricklingClients() {
        stop_ = true;
        waitUntil([&] { return hasEnded_.load(); }, 60000);
        thread_.join();
    }

    int connected() const { return connected_; }

private:
    void run(quint16 port, int count, std::chrono::milliseconds interval) {
        std::vector<int> open;
        for (int client = 0; client < count && !stop_; ++client) {
            const int socket = HttpTestClient::blockingConnection(port, 0);
            if (socket < 0)
                continue;
            HttpTestClient::sendAll(socket,
                                    "GET /t" + QByteArray::number(client) + " HTTP/1.1\r\n\r\n");
            open.push_back(socket);
            ++connected_;
        }
        while (!stop_) {
            std::this_thread::sleep_for(interval);
            std::erase_if(open, [](int socket) {
                if (HttpTestClient::sendAll(socket, "x"))
                    return false;
                ::close(socket);
                return true;
            });
        }
        for (const int socket : open)
            ::close(socket);
        hasEnded_ = true;
    }

    std::atomic<int> connected_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> hasEnded_ = false;
    std::thread thread_;
};

} // namespace

// A listener on a port of the system's choosing that answers each request with its path, and
// "/big" with 8 MiB after it.
class HttpListenerHostileInput : public ::testing::Test {
protected:
    HttpListener listener{[this](HttpConnection& connection, const HttpRequest& request) {
        ++requests;
        connection.answer(HttpResponse::text(200, "é" + request.path + bigBody(request.path)));
    }};
    int requests = 0;

    void SetUp() override {
        ASSERT_TRUE(listener.listen(0)) << listener.errorString().toStdString();
    }
};

namespace {

QByteArray expectedAnswer(const QByteArray& path) {
    const QByteArray body = "é" + path + bigBody(path);
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) +
           "\r\nConnection: close\r\nCache-Control: no-store, no-cache, must-revalidate\r\n"
           "Pragma: no-cache\r\n\r\n" +
           body;
}

const QByteArray headTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\n"
    "Content-Length: 31\r\nConnection: close\r\n"
    "Cache-Control: no-store, no-cache, must-revalidate\r\nPragma: no-cache\r\n\r\n"
    "Request Header Fields Too Large";

} // namespace

TEST_F(HttpListenerHostileInput, AnswersOnceWithTheExactHeadAndCloses) {
    EXPECT_EQ(HttpTestClient::exchange(listener.port(), "GET /api/stop HTTP/1.1\r\n\r\n"),
              expectedAnswer("/api/stop"));
    // A second request on the same connection is never read.
    EXPECT_EQ(
        HttpTestClient::exchange(listener.port(), "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n"),
        expectedAnswer("/a"));
    EXPECT_EQ(requests, 2);
}

TEST_F(HttpListenerHostileInput, ARequestLineSplitAcrossSegmentsIsReadWhole) {
    HttpTestClient client(listener.port());
    client.send("GE");
    client.send("T /api/st");
    client.send("op HTTP/1.1\r\n");
    client.send("\r\n");
    EXPECT_EQ(client.readUntilClosed(), expectedAnswer("/api/stop"));
}

// Nothing is done for a head the reader cut, and the client reads the refusal whole, however
// much more it sends.
TEST_F(HttpListenerHostileInput, AHeadOverTheLimitIsRefusedWhole) {
    for (const qsizetype filler : {qsizetype(9000), qsizetype(1024 * 1024)}) {
        const QByteArray head =
            "GET /long HTTP/1.1\r\nX-Filler: " + QByteArray(filler, 'a') + "\r\n\r\n";
        EXPECT_EQ(HttpTestClient::exchange(listener.port(), head), headTooLarge) << filler;
    }
    EXPECT_EQ(requests, 0);
}

// Past the cap every client that sent a whole request gets a whole answer, its own or "busy",
// never a reset or a close without one: also a slow one, whose big answer is still on its way
// while many others come.
TEST_F(HttpListenerHostileInput, PastTheCapEachClientGetsAWholeAnswer) {
    constexpr int clients = 3 * HttpListener::mostConnections;
    const quint16 port = listener.port();
    std::atomic<bool> mayReadBig = false;
    QByteArray bigAnswer;
    std::thread slow([&] {
        bigAnswer =
            HttpTestClient::blockingExchange(port, "GET /big HTTP/1.1\r\n\r\n", &mayReadBig);
    });
    ASSERT_TRUE(waitUntil([&] { return requests == 1; }));

    std::vector<QByteArray> answers(clients);
    std::atomic<int> done = 0;
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client)
        threads.emplace_back([&, client] {
            answers[client] = HttpTestClient::blockingExchange(
                port, "GET /" + QByteArray::number(client) + " HTTP/1.1\r\n\r\n");
            ++done;
        });
    EXPECT_TRUE(waitUntil([&] { return done == clients; }, 60000));
    for (std::thread& thread : threads)
        thread.join();
    mayReadBig = true;
    EXPECT_TRUE(waitUntil([&] { return listener.openConnections() == 0; }));
    slow.join();
    EXPECT_TRUE(bigAnswer == expectedAnswer("/big"))
        << bigAnswer.size() << " bytes: " << bigAnswer.left(40).constData();
    int busy = 0;
    for (int client = 0; client < clients; ++client) {
        const QByteArray& answer = answers[client];
        if (answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n") &&
            answer.endsWith("\r\n\r\nToo many connections"))
            ++busy;
        else
            EXPECT_EQ(answer, expectedAnswer("/" + QByteArray::number(client))) << client;
    }
    EXPECT_EQ(requests, 1 + clients - busy);
}

TEST_F(HttpListenerHostileInput, ClientsThatLeaveEarlyAreForgotten) {
    {
        HttpTestClient client(listener.port());
        client.send("GET /half");
    }
    EXPECT_TRUE(waitUntil([&] { return listener.openConnections() == 0; }));
    EXPECT_EQ(requests, 0);
}

TEST_F(HttpListenerHostileInput, IdleClientsDoNotBlockOthersAndCloseAtTheTimeout) {
    QElapsedTimer sinceConnecting;
    sinceConnecting.start();
    std::vector<std::unique_ptr<HttpTestClient>> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<HttpTestClient>(listener.port()));
    // Every idle client is in before the one that asks, so that one arrives last.
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->hasArrived(); });
    }));
    // Past the cap each newcomer closes the longest waiting one, so the listener holds the cap.
    // On a machine so busy that the idle time ran out meanwhile, the count says nothing.
    const bool isAtCap =
        waitUntil([&] { return listener.openConnections() == HttpListener::mostConnections; });
    if (sinceConnecting.elapsed() < HttpConnection::idleTimeout.count()) {
        EXPECT_TRUE(isAtCap);
    }

    // A client that asks is served at once: the longest waiting idle one makes room, the
    // others are still open.
    EXPECT_EQ(HttpTestClient::exchange(listener.port(), "GET /served HTTP/1.1\r\n\r\n"),
              expectedAnswer("/served"));
    const auto stillOpen =
        std::count_if(idle.begin(), idle.end(), [](const auto& c) { return c->isConnected(); });
    // On a machine so busy that the idle time has already run out, the counts say nothing.
    const bool wasServedBeforeTheIdleTimeout =
        sinceConnecting.elapsed() < HttpConnection::idleTimeout.count();
    if (wasServedBeforeTheIdleTimeout) {
        EXPECT_GE(stillOpen, HttpListener::mostConnections - 1);
    }

    // Those that made room were told the server is busy; the others, closed by the idle
    // timeout, heard nothing.
    int turnedAway = 0;
    for (const auto& client : idle) {
        const QByteArray answer = client->readUntilClosed(3 * HttpConnection::idleTimeout.count());
        if (answer.isEmpty())
            continue;
        ++turnedAway;
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n"))
            << answer.constData();
        EXPECT_TRUE(answer.endsWith("\r\n\r\nToo many connections")) << answer.constData();
    }
    EXPECT_GT(turnedAway, 0);
    if (wasServedBeforeTheIdleTimeout) {
        EXPECT_GE(turnedAway, 100 + 1 - HttpListener::mostConnections);
    }
    // The last ones were closed by the idle timeout, which counts from their arrival.
    EXPECT_GE(sinceConnecting.elapsed(), HttpConnection::idleTimeout.count());
    EXPECT_TRUE(waitUntil([&] { return listener.openConnections() == 0; }));
}

TEST_F(HttpListenerHostileInput, AHeadDrippedSlowerThanItsDeadlineIsClosedUnanswered) {
    QElapsedTimer sinceConnecting;
    sinceConnecting.start();
    HttpTestClient client(listener.port());
    ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    const QByteArray head = "GET /slow HTTP/1.1\r\nX-Drip: aaaaaaaaaaaaaaaaaaaa\r\n\r\n";
    // A byte every 2 s never lets the idle timeout run out.
    for (qsizetype sent = 0; sent < head.size() && client.isConnected(); ++sent) {
        client.send(head.mid(sent, 1));
        QTest::qWait(int(HttpConnection::idleTimeout.count() * 2 / 5));
    }
    EXPECT_TRUE(client.readUntilClosed().isEmpty());
    EXPECT_GE(sinceConnecting.elapsed(), HttpConnection::headDeadline.count());
    EXPECT_LT(sinceConnecting.elapsed(),
              HttpConnection::headDeadline.count() + HttpConnection::idleTimeout.count());
    EXPECT_EQ(requests, 0);
}

// Clients past the cap that each send a whole request and then keep sending a byte now and then
// hold no socket past the cap, and none for long after their answers have left, however long they
// go on; a new client is still answered meanwhile.
TEST_F(HttpListenerHostileInput, ClientsThatKeepSendingPastTheCapHoldNoMoreThanIt) {
    constexpr int tricklers = 300;
    allowOpenFiles(4096);
    const quint16 port = listener.port();
    std::vector<std::unique_ptr<HttpTestClient>> idle;
    for (int i = 0; i < HttpListener::mostConnections; ++i)
        idle.push_back(std::make_unique<HttpTestClient>(port));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->hasArrived(); });
    }));

    // A byte each fifth of the idle timeout: none of them is ever idle long enough to be closed.
    TricklingClients clients(port, tricklers, HttpConnection::idleTimeout / 5);
    // The cap, and the one client more that the listener takes from the system to wait for room.
    constexpr int mostAllowed = HttpListener::mostConnections + 1;
    int mostHeld = 0;
    const auto noteHeld = [&] {
        const int held = heldSockets(port);
        mostHeld = std::max(mostHeld, held);
        return held;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            noteHeld();
            return clients.connected() == tricklers;
        },
        60000));

    const QByteArray answer = HttpTestClient::exchange(port, "GET /new HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(answer == expectedAnswer("/new") ||
                answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n"))
        << answer.constData();

    // Each answer's drain ends at its deadline, however much its client still sends.
    EXPECT_TRUE(
        waitUntil([&] { return noteHeld() == 0; }, 6 * int(HttpConnection::idleTimeout.count())))
        << heldSockets(port) << " held";
    EXPECT_LE(mostHeld, mostAllowed);
}
