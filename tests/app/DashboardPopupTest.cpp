// The remote dashboard's popup as the toolbar's button opens it in the program, with the server
// switched on from the popup itself, as a performer does the first time.
#include "ShowWithClip.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "remote-ui/DashboardAddressView.h"
#include "remote-ui/HealthDashboardPanel.h"
#include "services/HealthDashboardTexts.h"
#include "services/HealthServer.h"
#include "services/TcpTestPorts.h"
#include "support/QrCodeReader.h"
#include "toolbar-ui/MainToolbar.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace {

// A widget's rectangle in the popup's coordinates.
QRect rectIn(const QWidget* popup, const QWidget* widget) {
    return QRect(widget->mapTo(popup, QPoint(0, 0)), widget->size());
}

// Matches the whole text exactly and returns the first such label, or nullptr when none shows it,
// so callers check the result before they use it.
QLabel* labelShowing(const QWidget* popup, const QString& text) {
    for (QLabel* label : popup->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

TEST(DashboardPopupTest, SwitchedOnInThePopupItGrowsToShowTheCodeTheAddressAndTheWholeWarning) {
    if (QrCodeReader::program().isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // The same number goes into the settings and into the listening state awaited below, so a
    // server on another port would not satisfy the test.
    const quint16 port = freeTcpPort();
    ShowWithClip show([port](UserDefaults& store) {
        store.setInteger(QStringLiteral("healthServerPort"), port);
    });
    MainWindow* window = show.app.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QToolButton* button = window->content()->toolbar()->dashboardButton();
    QTest::mouseClick(button, Qt::LeftButton);
    auto* popup = button->findChild<HealthDashboardPanel*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

    auto* enable = popup->findChild<QCheckBox*>();
    ASSERT_NE(enable, nullptr);
    // A check box takes clicks only on its indicator and text, not on empty space to their right.
    // Clicking 8 pixels from the left edge at half height hits the indicator however wide the
    // layout stretches the widget.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
    ASSERT_TRUE(waitUntil(
        [&] { return show.app.healthServer().state() == HealthServer::State::listening(port); }));
    QLabel* state = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Searched anew on each poll, because no label carries this text until the popup has taken
        // in the new state. The pointer found last is kept for the position check below.
        state = labelShowing(popup,
                             HealthDashboardTexts::stateText(HealthServer::State::listening(port)));
        return state && state->isVisible();
    }));
    QLabel* warning = labelShowing(popup, HealthDashboardTexts::warningText());
    ASSERT_NE(warning, nullptr);

    const auto* code = popup->findChild<QLabel*>(QStringLiteral("dashboardQrCode"));
    auto* address = popup->findChild<DashboardAddressView*>();
    ASSERT_TRUE(code && address);
    EXPECT_EQ(address->address(), show.app.healthServer().dashboardUrl());
    // QRect::bottom() is the last row inside the rectangle: a code at y 10 that is 100 high ends
    // at 109, and an address starting at 110 passes.
    EXPECT_LE(rectIn(popup, code).bottom(), rectIn(popup, address).top());
    EXPECT_LE(rectIn(popup, address).bottom(), rectIn(popup, state).top());
    // heightForWidth gives the height the view asks for at its present width; anything less would
    // cut the address off.
    EXPECT_GE(address->height(), address->heightForWidth(address->width()));
    // The warning stands whole inside the popup.
    EXPECT_GE(warning->height(), warning->heightForWidth(warning->width()));
    // Strictly less, since rows count from 0: in a popup 400 high, a bottom of 399 still fits and
    // 400 does not.
    EXPECT_LT(rectIn(popup, warning).bottom(), popup->height());

    EXPECT_EQ(QrCodeReader::readDrawn(*popup, QStringLiteral("dashboard-popup.png")),
              show.app.healthServer().dashboardUrl());
    popup->close();
}
