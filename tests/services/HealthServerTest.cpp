/*
 * Runs a real server on a local port and checks it from outside: raw bytes go in through the test
 * client, and the answer, the fake control, the server's state and the log are compared. Most
 * tests take a free port, switch the server on and read the token from the address it gives out.
 * The fake control stands in for the show, so its counters tell whether a request acted. Other
 * tests block the main thread or occupy the port, to check which answers wait and how the retries
 * end. The last test needs no server and reads a routing table given as text.
 */
#include "services/HealthServer.h"

#include "FakeRemoteControl.h"
#include "HttpTestClient.h"
#include "TcpTestPorts.h"
#include "services/HealthDashboardTexts.h"
#include "services/LocalAddress.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

class HealthServerTest : public ::testing::Test {
protected:
    // Servers are built on this store and this control and are locals of the tests, so they are
    // gone before these two members are.
    TemporaryDefaults defaults;
    FakeRemoteControl control;

    // Each call builds a new server on the same store, so a second one shows what the first has
    // stored.
    std::unique_ptr<HealthServer> makeServer() {
        return std::make_unique<HealthServer>(defaults.store, control);
    }

    // A server listening on a free port, and the access token its address carries.
    std::pair<std::unique_ptr<HealthServer>, QByteArray> listeningServer() {
        auto server = makeServer();
        server->setPort(freeTcpPort());
        server->setIsEnabled(true);
        // Takes what follows the last '=' of the address, so the token must stay its last
        // parameter and hold no '=' itself.
        const QByteArray token = server->dashboardUrl().toLatin1().split('=').last();
        return {std::move(server), token};
    }
};

TEST_F(HealthServerTest, IsOffOnPort8080UntilSwitchedOnAndStoresItsChoices) {
    // 70000 does not fit a 16-bit port and would wrap to 4464 if it were merely cast; the default
    // of 8080 must come back instead.
    defaults.store.setInteger(QStringLiteral("healthServerPort"), 70000);
    auto server = makeServer();
    EXPECT_FALSE(server->isEnabled());
    EXPECT_EQ(server->port(), 8080);
    EXPECT_EQ(server->state(), HealthServer::State::stopped());

    const quint16 port = freeTcpPort();
    server->setPort(port);
    server->setIsEnabled(true);
    EXPECT_EQ(server->state(), HealthServer::State::listening(port));
    // These are fresh servers, so the port and the switch can only come from the store.
    EXPECT_EQ(makeServer()->port(), port);
    EXPECT_TRUE(makeServer()->isEnabled());
}

TEST_F(HealthServerTest, ServesTheRoutesWithTheTokenOfItsAddress) {
    auto server = makeServer();
    server->setPort(freeTcpPort());
    server->setIsEnabled(true);
    const QString url = server->dashboardUrl();
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://%1:%2/?token=")
                                   .arg(LocalAddress::forDashboard())
                                   .arg(server->port())));
    // Keeps the '?' and all after it, so it can be put behind any path. It is a copy and still
    // holds the old token after the renewal below.
    const QByteArray query = url.toLatin1().sliced(url.indexOf(u'?'));

    // The whole answer is compared byte for byte; {"ok":true} is 11 bytes long, as Content-Length
    // says.
    EXPECT_EQ(
        HttpTestClient::exchange(server->port(), "GET /api/stop" + query + " HTTP/1.1\r\n\r\n"),
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
        "Connection: close\r\nCache-Control: no-store, no-cache, must-revalidate\r\n"
        "Pragma: no-cache\r\n\r\n{\"ok\":true}");
    EXPECT_TRUE(HttpTestClient::exchange(server->port(), "GET /api/stop HTTP/1.1\r\n\r\n")
                    .startsWith("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_EQ(control.stops, 1);

    // A new token revokes the address given out before.
    server->renewToken();
    EXPECT_TRUE(
        HttpTestClient::exchange(server->port(), "GET /api/stop" + query + " HTTP/1.1\r\n\r\n")
            .startsWith("HTTP/1.1 403 Forbidden\r\n"));
    // Still one: the request with the revoked token was refused before it reached the control.
    EXPECT_EQ(control.stops, 1);
}

TEST_F(HealthServerTest, OnlyGetActsAndHeadReadsWithoutABody) {
    const auto [server, token] = listeningServer();
    // The rows share one server and one control, so `triggered` is a running total. The first row
    // brings it to 1, and it must stay there through all the others, also for the HEAD on the
    // trigger route. That row allows GET alone, because HEAD may read but not act.
    const struct {
        QByteArray requestLine; // "TOKEN" stands for the access token
        QByteArray statusLine;
        QByteArray allow; // the Allow header's value, if any
        bool hasBody;
        int triggered; // notes triggered by then
    } cases[] = {
        {"GET /api/trigger/62?token=TOKEN HTTP/1.1", "HTTP/1.1 200 OK", {}, true, 1},
        {"TRACE /api/trigger/62?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed",
         "GET, HEAD", true, 1},
        {"POST /api/trigger/62?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed",
         "GET, HEAD", true, 1},
        {"OPTIONS /api/stop?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed", "GET, HEAD",
         true, 1},
        {"get /api/trigger/62?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed", "GET, HEAD",
         true, 1},
        {"BREW /?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed", "GET, HEAD", true, 1},
        {"GET\t/api/trigger/62?token=TOKEN\tHTTP/1.1", "HTTP/1.1 405 Method Not Allowed",
         "GET, HEAD", true, 1},
        {"HEAD /api/trigger/62?token=TOKEN HTTP/1.1", "HTTP/1.1 405 Method Not Allowed", "GET",
         false, 1},
        {"HEAD /?token=TOKEN HTTP/1.1", "HTTP/1.1 200 OK", {}, false, 1},
        {"HEAD /api/health?token=TOKEN HTTP/1.1", "HTTP/1.1 200 OK", {}, false, 1},
        {"HEAD /api/health HTTP/1.1", "HTTP/1.1 403 Forbidden", {}, false, 1},
        {"HEAD /elsewhere HTTP/1.1", "HTTP/1.1 404 Not Found", {}, false, 1},
        {"GET /?token=TOKEN HTTP/1.1", "HTTP/1.1 200 OK", {}, true, 1},
    };
    for (const auto& c : cases) {
        QByteArray requestLine = c.requestLine;
        requestLine.replace("TOKEN", token);
        // Traces the line with its placeholder, so that a failure names the case without printing
        // the token.
        SCOPED_TRACE(c.requestLine.constData());
        const QByteArray answer =
            HttpTestClient::exchange(server->port(), requestLine + "\r\n\r\n");
        // The head is cut before the blank line, so its last header has no "\r\n" after it. The
        // searches below need one, which means that Allow and Content-Length must not come last.
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        ASSERT_GT(headEnd, 0) << answer.constData();
        const QByteArray head = answer.first(headEnd);
        const QByteArray body = answer.sliced(headEnd + 4);
        EXPECT_TRUE(head.startsWith(c.statusLine + "\r\n")) << head.constData();
        // The line end belongs to the search: without it, an expected "GET" would also match "GET,
        // HEAD".
        EXPECT_EQ(head.contains("\r\nAllow: " + c.allow + "\r\n"), !c.allow.isEmpty())
            << head.constData();
        // 18 is the length of "\r\nContent-Length: ", so the slice starts at the first digit.
        const QByteArray lengthLine = head.sliced(head.indexOf("\r\nContent-Length: ") + 18);
        const qsizetype length = lengthLine.first(lengthLine.indexOf("\r\n")).toLongLong();
        // Holds for HEAD too: it must tell the length the body would have had, while the body
        // itself is empty.
        EXPECT_GT(length, 0);
        EXPECT_EQ(body.size(), c.hasBody ? length : 0) << answer.constData();
        EXPECT_EQ(control.triggered.size(), c.triggered);
    }
    EXPECT_EQ(control.stops, 0);
}

TEST_F(HealthServerTest, NoAnswerIsReadableByOtherSites) {
    const auto [server, token] = listeningServer();
    const QByteArray query = "?token=" + token;
    // Covers answers of each sort: pages, JSON, an invalid note, a missing token, an unknown path
    // and a refused method. A header that opens the answer to other origins could slip into one of
    // them alone.
    for (const QByteArray& requestLine : QByteArrayList{
             "GET /" + query, "GET /index.html" + query, "GET /api/health" + query,
             "GET /api/stop" + query, "GET /api/trigger/x" + query, "GET /api/health", "GET /",
             "GET /elsewhere", "POST /", "GET /api/nowhere" + query}) {
        const QByteArray answer =
            HttpTestClient::exchange(server->port(), requestLine + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 ")) << requestLine.constData();
        // Header names ignore case, so the answer is lowered first; the prefix covers the whole
        // family of these headers.
        EXPECT_FALSE(answer.toLower().contains("access-control")) << requestLine.constData();
    }
}

// A head cut at the reader's limit is refused, and what it asked for is not done.
TEST_F(HealthServerTest, AControlRouteWithAHeadOverTheLimitIsRefusedAndNotDone) {
    const auto [server, token] = listeningServer();
    // The request line is complete and carries the right token, so only the 1 MiB header can be
    // the reason for the refusal.
    const QByteArray head = "GET /api/mute?token=" + token + " HTTP/1.1\r\nX-Filler: " +
                            QByteArray(1024 * 1024, 'a') + "\r\n\r\n";
    const QByteArray answer = HttpTestClient::exchange(server->port(), head);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 431 Request Header Fields Too Large\r\n"))
        << answer.left(200).constData();
    // The end is checked as well as the start, since a connection reset while the client is still
    // sending could cost it the rest of the answer.
    EXPECT_TRUE(answer.endsWith("\r\n\r\nRequest Header Fields Too Large"));
    EXPECT_FALSE(control.isMuted);
}

// Dashboards read the status while the main thread is busy: their answers do not wait for it.
// What changes the show waits for it, and so does the status once the show changed.
TEST_F(HealthServerTest, TheStatusIsServedWithoutTheMainThread) {
    const auto [server, token] = listeningServer();
    const quint16 port = server->port();
    // Returns whether the answer arrived while the main thread was asleep. The request runs on a
    // thread of its own, and the flag is read right after the answer is in, before `isDone` is
    // set.
    const auto exchangeWhileBusy = [&](const QByteArray& target) {
        std::atomic<bool> isBusy = true;
        std::atomic<bool> wasAnsweredWhileBusy = false;
        std::atomic<bool> isDone = false;
        QByteArray answer;
        std::thread dashboard([&] {
            answer = HttpTestClient::blockingExchange(
                port, "GET " + target + "?token=" + token + " HTTP/1.1\r\n\r\n");
            wasAnsweredWhileBusy = isBusy.load();
            isDone = true;
        });
        // The main thread is held up as a long step of the program would hold it.
        QThread::msleep(1500);
        isBusy = false;
        // Must come before the join: a control route is answered by this very thread, and joining
        // at once would leave both waiting for each other.
        waitUntil([&] { return isDone.load(); });
        dashboard.join();
        // `answer` is no atomic, so it is read only after the join has ended the thread that
        // writes it.
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.constData();
        return wasAnsweredWhileBusy.load();
    };
    // The order of these steps matters. Status and page come first, with nothing gathered; the
    // stop has to wait. Once the flag is set, the next status waits and gathers once, and the one
    // after it is served from the server's thread again, with the count still at 1.
    EXPECT_TRUE(exchangeWhileBusy("/api/health"));
    EXPECT_TRUE(exchangeWhileBusy("/"));
    EXPECT_EQ(control.gatherings, 0);
    EXPECT_FALSE(exchangeWhileBusy("/api/stop"));
    EXPECT_EQ(control.stops, 1);
    control.hasStatusChanged = true;
    EXPECT_FALSE(exchangeWhileBusy("/api/health"));
    EXPECT_EQ(control.gatherings, 1);
    EXPECT_TRUE(exchangeWhileBusy("/api/health"));
    EXPECT_EQ(control.gatherings, 1);
}

TEST_F(HealthServerTest, ARequestLineOfTabsAndControlBytesNeverBringsTheTokenToTheLog) {
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.network.debug=true"));
    const auto [server, token] = listeningServer();
    // Starts after the server is up, so only lines written from the requests on are counted.
    LogCapture log;
    // The first line has tabs where spaces belong, the second an escape sequence in the note, and
    // the third the token inside the method. In each, a log that cuts the query only from a
    // well-formed target could let the token through.
    for (const QByteArray& requestLine : {"GET\t/api/trigger/62?token=" + token + "\tHTTP/1.1",
                                          "GET /api/trigger/\x1b[2J?token=" + token + " HTTP/1.1",
                                          "GET?token=" + token + " / HTTP/1.1"})
        HttpTestClient::exchange(server->port(), requestLine + "\r\n\r\n");
    EXPECT_EQ(log.count(QString::fromLatin1(token)), 0);
    // The tab is written out as \x09 and the query is gone, though this line was never split at
    // its tabs.
    EXPECT_EQ(log.count(QStringLiteral("[HealthServer] GET\\x09/api/trigger/62 /")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Invalid note string: '\\x1b[2J'")), 1);
    // Raw control bytes could change how a terminal shows the log, so they must not appear in any
    // message, not just in the two counted above.
    for (const LogCapture::Line& line : log.lines())
        EXPECT_FALSE(line.message.contains(QChar(0x1b)) || line.message.contains(u'\t'))
            << line.message.toStdString();
    EXPECT_TRUE(control.triggered.isEmpty());
}

TEST_F(HealthServerTest, APortInUseIsTriedThreeTimesASecondApartThenFails) {
    QTcpServer holder;
    // Port 0 lets the system choose a free port, which the holder then keeps, so the server's own
    // attempts to listen on it fail.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    auto server = makeServer();
    server->setPort(holder.serverPort());
    QStringList states;
    QElapsedTimer clock;
    // Records the text of each state as it is entered, as a short state could be missed by looking
    // at intervals.
    QObject::connect(server.get(), &HealthServer::stateChanged,
                     [&] { states.append(HealthDashboardTexts::stateText(server->state())); });
    clock.start();
    server->setIsEnabled(true);
    // Five states are expected: starting, three announced retries and the final error.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 5; }));
    // A delay passes before each of the three retries, and the clock starts before the first
    // attempt, so the total cannot be shorter than three delays.
    EXPECT_GE(clock.elapsed(), 3 * HealthServer::retryDelayMilliseconds);
    EXPECT_EQ(states.first(4),
              (QStringList{QStringLiteral("Starting…"), QStringLiteral("Error: Retrying… (1/3)"),
                           QStringLiteral("Error: Retrying… (2/3)"),
                           QStringLiteral("Error: Retrying… (3/3)")}));
    // The last text carries a reason that may differ between systems, so only its start is
    // compared.
    EXPECT_TRUE(states.at(4).startsWith(QStringLiteral("Error: "))) << states.at(4).toStdString();
    EXPECT_FALSE(states.at(4).contains(QStringLiteral("Retrying")));
    // Failing does not undo the user's choice: the server stays switched on though it is not
    // listening.
    EXPECT_TRUE(server->isEnabled());
}

TEST_F(HealthServerTest, SwitchingOffDuringTheRetriesStartsNothingLater) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    auto server = makeServer();
    server->setPort(holder.serverPort());
    server->setIsEnabled(true);
    // Waits for the first failure, so that a retry is pending when the server is switched off.
    ASSERT_TRUE(
        waitUntil([&] { return server->state().kind == HealthServer::State::Kind::error; }));
    server->setIsEnabled(false);
    // Frees the port, so a retry left over would now succeed and show up as a listening state.
    holder.close();
    // Two delays are enough for a pending retry to have fired.
    QTest::qWait(2 * HealthServer::retryDelayMilliseconds);
    EXPECT_EQ(server->state(), HealthServer::State::stopped());
}

TEST_F(HealthServerTest, PortZeroIsRefused) {
    auto server = makeServer();
    // To the system, port 0 means "any free port", and listening would succeed on a port nobody
    // chose. The error must therefore come from the server's own check.
    server->setPort(0);
    server->setIsEnabled(true);
    EXPECT_EQ(server->state(), HealthServer::State::error(QStringLiteral("Invalid port: 0")));
}

TEST(LocalAddressTest, FindsTheDefaultRoutesInterface) {
    // The default route is the row whose Destination is all zeros. docker0 comes first and has
    // zeros under Gateway instead, so taking the first row or the wrong column would give the
    // wrong name.
    const QByteArray table = "Iface\tDestination\tGateway \tFlags\n"
                             "docker0\t000011AC\t00000000\t0001\n"
                             "wlan0\t00000000\t0100A8C0\t0003\n";
    EXPECT_EQ(LocalAddress::defaultRouteInterface(table), QStringLiteral("wlan0"));
    // A table without a default route gives an empty name, not an error.
    EXPECT_EQ(LocalAddress::defaultRouteInterface("Iface\tDestination\n"), QString());
    EXPECT_TRUE(LocalAddress::isVirtualInterface(QStringLiteral("br-1a2b")));
    EXPECT_FALSE(LocalAddress::isVirtualInterface(QStringLiteral("eth0")));
}
