/*
 * Drives a real toolbar by clicks and triggered actions, and checks both its widgets and the
 * managers behind them. The tests cover the output controls, the panel and setlist menus, and the
 * dashboard button over a server that opens a real port. Each builds its own fixture, so nothing
 * carries over between them. Within a test the steps build on one another: the output or server is
 * left in the state that the next step starts from.
 */
#include "toolbar-ui/MainToolbar.h"
#include "detail-ui/PanelLayout.h"
#include "output-ui/OutputTesting.h"
#include "remote-ui/HealthDashboardPanel.h"
#include "services/HealthServer.h"
#include "services/PlaybackRemoteControl.h"
#include "support/PipeWireDaemon.h"
#include "support/WaitUntil.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The toolbar over the output's managers and a remote-control server that is off, with
// stand-ins for the menus' commands.
struct ToolbarFixture {
    // The order of the members matters: layout, server and toolbar are built with references to
    // members above them, and destruction in reverse order takes the toolbar away first.
    OutputFixture output;
    PanelLayout layout{output.defaults};
    PlaybackRemoteControl remoteControl;
    HealthServer healthServer{output.defaults, remoteControl};
    QAction toggleOutput, loadProject, saveProject;
    MainToolbar toolbar{
        *output.windowManager, layout, healthServer, {toggleOutput, loadProject, saveProject}};

    ToolbarFixture() {
        // The fixture's only link from this action to the output, which the clicks on the output
        // button rely on. The load and save actions stay unconnected, so triggering them does no
        // more than emit their signal.
        QObject::connect(&toggleOutput, &QAction::triggered, [this] { output.toggle(); });
        toolbar.show();
    }
};

// Icons are compared by the symbol name kept as a property on the button or action, not by pixels.
// An object without the property gives an empty string, which matches none of the expected names.
QString symbolOf(const QObject* object) {
    return object->property(SymbolIcon::symbolNameProperty).toString();
}

} // namespace

TEST(MainToolbarTest, TheOutputControlsWorkOnlyWhileLive) {
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    ToolbarFixture f;
    MainToolbar& toolbar = f.toolbar;
    EXPECT_EQ(toolbar.outputButton()->text(), QStringLiteral("Go Live"));
    EXPECT_EQ(symbolOf(toolbar.outputButton()), QStringLiteral("play.display"));
    // Before going live the three controls are disabled as well as dimmed, and the tool tips say
    // how to enable them.
    EXPECT_FALSE(toolbar.testPatternButton()->isEnabled());
    EXPECT_FALSE(toolbar.projectionMappingAction()->isEnabled());
    EXPECT_FALSE(toolbar.blackoutButton()->isEnabled());
    EXPECT_EQ(toolbar.outputControlOpacity(), 0.55);
    EXPECT_EQ(toolbar.testPatternButton()->toolTip(),
              QStringLiteral("Test Pattern (Go Live to enable)"));
    EXPECT_EQ(toolbar.blackoutButton()->toolTip(), QStringLiteral("Blackout (Go Live to enable)"));

    QTest::mouseClick(toolbar.outputButton(), Qt::LeftButton);
    // Fatal on failure, since the checks that follow make sense only with the output on.
    ASSERT_TRUE(f.output.windowManager->isOutputVisible());
    EXPECT_EQ(toolbar.outputButton()->text(), QStringLiteral("Stop Output"));
    EXPECT_EQ(symbolOf(toolbar.blackoutButton()), QStringLiteral("eye.slash.fill"));
    EXPECT_TRUE(toolbar.blackoutButton()->isEnabled());
    ASSERT_EVENTUALLY_EQ(toolbar.outputControlOpacity(), 1.0); // eased there

    QTest::mouseClick(toolbar.testPatternButton(), Qt::LeftButton);
    // The manager is asked as well as the button, so a button that only changed its own look would
    // fail here.
    EXPECT_TRUE(f.output.windowManager->showTestPattern());
    EXPECT_EQ(toolbar.testPatternButton()->toolTip(), QStringLiteral("Hide Test Pattern (T)"));
    toolbar.projectionMappingAction()->trigger();
    EXPECT_TRUE(f.output.windowManager->isGeometryEditing());
    // The toolbar only asks for a blackout by signal and nothing in the fixture answers it, so the
    // request itself is counted.
    QSignalSpy blackout(&toolbar, &MainToolbar::blackoutRequested);
    QTest::mouseClick(toolbar.blackoutButton(), Qt::LeftButton);
    EXPECT_EQ(blackout.count(), 1);

    // Sharing only, with one display: still live, the button says what stops.
    QTest::mouseClick(toolbar.outputButton(), Qt::LeftButton);
    // The click above stopped the output. Sharing is switched on while it is stopped, so that the
    // next click starts in the sharing-only state.
    f.output.syphonManager.setIsEnabled(true);
    QTest::mouseClick(toolbar.outputButton(), Qt::LeftButton);
    ASSERT_TRUE(f.output.windowManager->isSyphonOnly());
    EXPECT_EQ(toolbar.outputButton()->text(), QStringLiteral("Stop Sharing"));
    EXPECT_TRUE(toolbar.blackoutButton()->isEnabled());
}

TEST(MainToolbarTest, TheViewMenuShowsAndHidesPanelsAndResetsTheLayout) {
    ToolbarFixture f;
    MainToolbar& toolbar = f.toolbar;
    EXPECT_EQ(toolbar.sidebarAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(toolbar.eventLogAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    EXPECT_EQ(toolbar.systemMonitorAction()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));

    // The actions start from a layout with everything shown, so one trigger of each hides its
    // panel.
    toolbar.sidebarAction()->trigger();
    EXPECT_EQ(f.layout.columnVisibility(), PanelLayout::ColumnVisibility::detailOnly);
    EXPECT_EQ(symbolOf(toolbar.sidebarAction()), QStringLiteral("sidebar.right"));
    toolbar.eventLogAction()->trigger();
    toolbar.systemMonitorAction()->trigger();
    EXPECT_FALSE(f.layout.showLog());
    EXPECT_FALSE(f.layout.showSystemMonitor());
    // Read from the settings store, to show that the change was saved and not only held by the
    // layout object.
    EXPECT_EQ(f.output.defaults.boolValue(PanelLayout::showLogKey), false);
    // Moves the ratio away from its default of 0.65, so that the reset below has something to
    // restore.
    f.layout.setPreviewHeightRatio(0.8);

    // One reset has to undo all four changes made above: sidebar, event log, system monitor and
    // preview height.
    toolbar.resetLayoutAction()->trigger();
    EXPECT_EQ(f.layout.columnVisibility(), PanelLayout::ColumnVisibility::all);
    EXPECT_EQ(symbolOf(toolbar.sidebarAction()), QStringLiteral("sidebar.left"));
    EXPECT_TRUE(toolbar.eventLogAction()->isChecked());
    EXPECT_TRUE(toolbar.systemMonitorAction()->isChecked());
    EXPECT_EQ(f.output.defaults.doubleValue(PanelLayout::previewHeightRatioKey), 0.65);

    // The Setlist menu runs the File menu's own load and save.
    QSignalSpy saved(&f.saveProject, &QAction::triggered);
    const QList<QAction*> items = toolbar.setlistMenu()->actions();
    // Fatal on failure, because the items are indexed below.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Load Setlist…"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Save Setlist…"));
    items[1]->trigger();
    EXPECT_EQ(saved.count(), 1);
}

TEST(MainToolbarTest, TheDashboardButtonShowsWhatTheServerDoesAndOpensItsPanel) {
    ToolbarFixture f;
    QToolButton* button = f.toolbar.dashboardButton();
    EXPECT_EQ(symbolOf(button), QStringLiteral("qrcode"));
    EXPECT_TRUE(button->styleSheet().contains(StageStyle::white55.name(QColor::HexArgb)));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Health Dashboard & QR Code"));

    // Listening: green.
    QTcpServer holder;
    // Port 0 lets the system pick a free port. Its number is kept and the port released, so that
    // the server can listen there now and the holder can block it later.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    const quint16 taken = holder.serverPort();
    holder.close();
    f.healthServer.setPort(taken);
    f.healthServer.setIsEnabled(true);
    // Checked without waiting: the server must be listening as soon as it is enabled.
    ASSERT_EQ(f.healthServer.state().kind, ListenerState::Kind::listening);
    EXPECT_TRUE(button->styleSheet().contains(StageStyle::green.name(QColor::HexArgb)));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Health Dashboard & QR Code"));

    // Failed, once its retries are spent: the warning colour, the reason in the help text.
    f.healthServer.stop();
    EXPECT_TRUE(button->styleSheet().contains(StageStyle::white55.name(QColor::HexArgb)));
    // Possible only because the server was stopped and gave up the port; with the holder on it,
    // enabling the server again must fail.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, taken));
    f.healthServer.setIsEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return f.healthServer.state().kind == ListenerState::Kind::error; },
                          10000));
    EXPECT_TRUE(button->styleSheet().contains(StageStyle::orange.name(QColor::HexArgb)));
    // Only the start is compared, as the reason after it is not fixed by this test.
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Health Dashboard & QR Code\nError: ")))
        << button->toolTip().toStdString();

    QTest::mouseClick(button, Qt::LeftButton);
    // The panel is looked up among the button's children after the click; the fatal check guards
    // the uses of the pointer below.
    auto* panel = button->findChild<HealthDashboardPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    // The panel opens directly under the button, with left edges aligned: its top-left corner is
    // the button's bottom-left.
    EXPECT_EQ(panel->mapToGlobal(QPoint(0, 0)), button->mapToGlobal(QPoint(0, button->height())));
    // Tall enough for its wrapped texts.
    EXPECT_GE(panel->height(), panel->heightForWidth(panel->width()));
}
