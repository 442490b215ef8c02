#include "services/HealthServer.h"

#include "FakeRemoteControl.h"
#include "HttpTestClient.h"
#include "TcpTestPorts.h"
#include "services/HealthDashboardTexts.h"
#include "services/LocalAddress.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

class HealthServerTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    FakeRemoteControl control;

    std::unique_ptr<HealthServer> makeServer() {
        return std::make_unique<HealthServer>(defaults.store, control);
    }
};

TEST_F(HealthServerTest, IsOffOnPort8080UntilSwitchedOnAndStoresItsChoices) {
    defaults.store.setInteger(QStringLiteral("healthServerPort"), 70000);
    auto server = makeServer();
    EXPECT_FALSE(server->isEnabled());
    EXPECT_EQ(server->port(), 8080);
    EXPECT_EQ(server->state(), HealthServer::State::stopped());

    const quint16 port = freeTcpPort();
    server->setPort(port);
    server->setIsEnabled(true);
    EXPECT_EQ(server->state(), HealthServer::State::listening(port));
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
    const QByteArray query = url.toLatin1().sliced(url.indexOf(u'?'));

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
    EXPECT_EQ(control.stops, 1);
}

TEST_F(HealthServerTest, APortInUseIsTriedThreeTimesASecondApartThenFails) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    auto server = makeServer();
    server->setPort(holder.serverPort());
    QStringList states;
    QElapsedTimer clock;
    QObject::connect(server.get(), &HealthServer::stateChanged,
                     [&] { states.append(HealthDashboardTexts::stateText(server->state())); });
    clock.start();
    server->setIsEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 5; }));
    EXPECT_GE(clock.elapsed(), 3 * HealthServer::retryDelayMilliseconds);
    EXPECT_EQ(states.first(4),
              (QStringList{QStringLiteral("Starting…"), QStringLiteral("Error: Retrying… (1/3)"),
                           QStringLiteral("Error: Retrying… (2/3)"),
                           QStringLiteral("Error: Retrying… (3/3)")}));
    EXPECT_TRUE(states.at(4).startsWith(QStringLiteral("Error: "))) << states.at(4).toStdString();
    EXPECT_FALSE(states.at(4).contains(QStringLiteral("Retrying")));
    EXPECT_TRUE(server->isEnabled());
}

TEST_F(HealthServerTest, SwitchingOffDuringTheRetriesStartsNothingLater) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    auto server = makeServer();
    server->setPort(holder.serverPort());
    server->setIsEnabled(true);
    ASSERT_TRUE(
        waitUntil([&] { return server->state().kind == HealthServer::State::Kind::error; }));
    server->setIsEnabled(false);
    holder.close();
    QTest::qWait(2 * HealthServer::retryDelayMilliseconds);
    EXPECT_EQ(server->state(), HealthServer::State::stopped());
}

TEST_F(HealthServerTest, PortZeroIsRefused) {
    auto server = makeServer();
    server->setPort(0);
    server->setIsEnabled(true);
    EXPECT_EQ(server->state(), HealthServer::State::error(QStringLiteral("Invalid port: 0")));
}

TEST(LocalAddressTest, FindsTheDefaultRoutesInterface) {
    const QByteArray table = "Iface\tDestination\tGateway \tFlags\n"
                             "docker0\t000011AC\t00000000\t0001\n"
                             "wlan0\t00000000\t0100A8C0\t0003\n";
    EXPECT_EQ(LocalAddress::defaultRouteInterface(table), QStringLiteral("wlan0"));
    EXPECT_EQ(LocalAddress::defaultRouteInterface("Iface\tDestination\n"), QString());
    EXPECT_TRUE(LocalAddress::isVirtualInterface(QStringLiteral("br-1a2b")));
    EXPECT_FALSE(LocalAddress::isVirtualInterface(QStringLiteral("eth0")));
}
