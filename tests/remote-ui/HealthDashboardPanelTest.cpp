/*
 * Checks that the dashboard panel follows its server: the tests change the server and read the
 * panel's address, QR code and port field, or type into the field and read the server. The server
 * is a real one, with a fake remote control and temporary settings behind it. The QR tests pass
 * the picture to a separate reader program and compare the decoded text with the server's address,
 * so they are skipped where that program is absent. The last test covers the state texts and the
 * port parser without a panel.
 */
#include "remote-ui/HealthDashboardPanel.h"

#include "remote-ui/DashboardAddressView.h"
#include "services/FakeRemoteControl.h"
#include "services/HealthDashboardTexts.h"
#include "services/HealthServer.h"
#include "support/QrCodeReader.h"
#include "support/TemporaryDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Asking for port 0 makes the system choose a free port. The probe closes when the function
// returns, which releases the port for the server under test.
quint16 freePanelTestPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

} // namespace

class HealthDashboardPanelTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    FakeRemoteControl control;
    // Declared last because it is built from the two members above; members are destroyed in
    // reverse order, so both also outlive it.
    HealthServer server{defaults.store, control};
};

// The server listening on a free port, and the reader of QR codes at hand.
class ListeningDashboardPanelTest : public HealthDashboardPanelTest {
protected:
    // A skip here returns before the server is switched on and keeps the test body from running.
    // The port is set before enabling, so the server starts on the free port and not on its
    // default 8080.
    void SetUp() override {
        if (QrCodeReader::program().isEmpty())
            GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
        server.setPort(freePanelTestPort());
        server.setIsEnabled(true);
    }
};

TEST_F(ListeningDashboardPanelTest, TheQrCodeReadsBackAsTheShownAddress) {
    HealthDashboardPanel panel(server);
    panel.show();
    ASSERT_EQ(panel.shownUrl(), server.dashboardUrl());
    // Makes sure there is a real address with an access code in it; two empty addresses would also
    // have passed the comparison above.
    ASSERT_TRUE(panel.shownUrl().contains(QStringLiteral("?token=")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(panel.shownQrCode().save(path));
    EXPECT_EQ(QrCodeReader::read(path), panel.shownUrl());

    // A new access code changes the address and its code at once.
    const QString old = panel.shownUrl();
    // Called on the server alone: the panel gets no call of its own and has to pick up the change
    // by itself.
    server.renewToken();
    EXPECT_NE(panel.shownUrl(), old);
    EXPECT_EQ(panel.shownUrl(), server.dashboardUrl());
}

// As the popup opens it: the address stands whole under the code, inside the panel, and the
// code as drawn reads back as that address. The picture is kept beside the test programs.
TEST_F(ListeningDashboardPanelTest, TheAddressStandsWholeUnderTheCodeThatReadsBackFromThePanel) {
    QWidget anchor;
    anchor.show();
    HealthDashboardPanel::showBelow(server, &anchor);
    // The popup is a child of the anchor, which is how the test finds it without being handed a
    // pointer.
    auto* panel = anchor.findChild<HealthDashboardPanel*>();
    ASSERT_NE(panel, nullptr);
    // Positions and sizes are measured below, so the window has to be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* address = panel->findChild<DashboardAddressView*>();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->address(), server.dashboardUrl());
    const auto* code = panel->findChild<QLabel*>(QStringLiteral("dashboardQrCode"));
    ASSERT_NE(code, nullptr);
    // Converts the lower edge of the code to panel coordinates, so it can be compared with the
    // address, whose position is converted the same way.
    const int codeBottom = code->mapTo(panel, QPoint(0, code->height())).y();
    const QPoint textTopLeft = address->mapTo(panel, QPoint(0, 0));
    EXPECT_GE(textTopLeft.y(), codeBottom);
    EXPECT_GE(textTopLeft.x(), 0);
    EXPECT_LE(textTopLeft.x() + address->width(), panel->width());
    // Every line of the address fits: the view is as tall as its text.
    EXPECT_GE(address->height(), address->heightForWidth(address->width()));
    EXPECT_TRUE(address->textInteractionFlags() & Qt::TextSelectableByMouse);

    EXPECT_EQ(QrCodeReader::readDrawn(*panel, QStringLiteral("dashboard-panel.png")),
              server.dashboardUrl());
    panel->close();
}

TEST_F(HealthDashboardPanelTest, ShowsOnlyTheSwitchWhileOffAndTakesOnlyValidPorts) {
    HealthDashboardPanel panel(server);
    panel.show();
    // The field exists even while the server is off and is just hidden, so one pointer serves the
    // whole test.
    auto* port = panel.findChild<QLineEdit*>();
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->isVisible());
    EXPECT_TRUE(panel.shownUrl().isEmpty());

    server.setIsEnabled(true);
    EXPECT_TRUE(port->isVisible());
    // 70000 is above the highest port, 65535, "80a" is not a number and the last text is empty.
    // Each must leave the server on 8080 and put that number back in the field.
    for (const QString& typed : {QStringLiteral("70000"), QStringLiteral("80a"), QString()}) {
        port->setText(typed);
        // Setting the text from code does not emit this signal, so the test emits it as the end of
        // typing would.
        Q_EMIT port->editingFinished();
        EXPECT_EQ(server.port(), 8080) << typed.toStdString();
        EXPECT_EQ(port->text(), QStringLiteral("8080"));
    }
    port->setText(QStringLiteral("8081"));
    Q_EMIT port->editingFinished();
    EXPECT_EQ(server.port(), 8081);
}

TEST(HealthDashboardTextsTest, TellsEachStateOfTheServer) {
    EXPECT_EQ(HealthDashboardTexts::stateText(HealthServer::State::listening(8080)),
              QStringLiteral("Listening on port 8080"));
    EXPECT_EQ(HealthDashboardTexts::stateText(
                  HealthServer::State::error(QStringLiteral("Retrying… (1/3)"))),
              QStringLiteral("Error: Retrying… (1/3)"));
    EXPECT_EQ(HealthDashboardTexts::stateText(HealthServer::State::stopped()),
              QStringLiteral("Starting…"));
    // Spaces around the number are ignored. 65536 is the first value too large for a port, and a
    // negative number is refused as well; both give no port.
    EXPECT_EQ(HealthDashboardTexts::portFromText(QStringLiteral(" 8081 ")), 8081);
    EXPECT_EQ(HealthDashboardTexts::portFromText(QStringLiteral("65536")), std::nullopt);
    EXPECT_EQ(HealthDashboardTexts::portFromText(QStringLiteral("-1")), std::nullopt);
}
