/*
 * Builds the settings window and two of its tabs as real widgets and checks the fixed size, the
 * tab order, the alignment of the shortcut badges and the links of the About tab. Each test shows
 * its widget and waits until it is exposed before reading it.
 */
#include "settings/SettingsWindow.h"
#include "SettingsManagers.h"
#include "platform/AppIdentity.h"
#include "settings/AboutTab.h"
#include "settings/GeneralSettingsTab.h"
#include "settings/ShortcutsTab.h"
#include "support/ScriptedFileDialogs.h"
#include "ui/SymbolIcon.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsWindowTest, AFixedWindowWithItsTabsInOrder) {
    SymbolIcon::useInstalledTheme();
    // Destroyed in reverse order: the window first, then the managers it was given, then the
    // folder with the settings file.
    QTemporaryDir dir;
    SettingsManagers m(dir.filePath(QStringLiteral("defaults.json")));
    SettingsWindow window({m.general(), m.customShaders, m.isfShaders, m.defaults,
                           std::make_unique<ScriptedFileDialogs>()});
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), SettingsWindow::fixedSize);
    // With equal limits the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.objectName(), "CorvanelSettingsWindow_v2");
    QStringList tabs;
    for (int i = 0; i < window.tabs()->count(); ++i) {
        // The symbol's name is kept as the tab's data and joined to the title, so one list checks
        // titles, symbols and order.
        tabs << window.tabs()->tabText(i) + " " + window.tabs()->tabBar()->tabData(i).toString();
        EXPECT_FALSE(window.tabs()->tabIcon(i).isNull());
    }
    EXPECT_EQ(tabs, QStringList({"General gearshape", "Stage theatermasks", "Shaders sparkles",
                                 "Shortcuts keyboard", "About info.circle"}));
}

TEST(SettingsWindowTest, ShortcutBadgesSitAtTheRightEdgeOfTheirCards) {
    ShortcutsTab tab;
    tab.resize(500, 600);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    const QList<QLabel*> badges = tab.keyBadges();
    ASSERT_EQ(badges.size(), 11);
    // Gives the edge in window coordinates, since the badges may have different parents.
    const auto rightEdge = [](const QLabel* badge) {
        return badge->mapTo(badge->window(), QPoint(badge->width(), 0)).x();
    };
    for (const QLabel* badge : badges)
        EXPECT_EQ(rightEdge(badge), rightEdge(badges.first())) << badge->text().toStdString();
}

TEST(SettingsWindowTest, TheAboutTabShowsTheVersionAndTheLegalLineOfThisYear) {
    AboutTab tab;
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    EXPECT_EQ(tab.versionLabel()->text(), appVersionString());
    EXPECT_TRUE(tab.legalLabel()->text().startsWith(
        QStringLiteral("© %1 ").arg(QDate::currentDate().year())));
    ASSERT_EQ(tab.links().size(), 10);
    for (const QLabel* link : tab.links())
        EXPECT_TRUE(link->openExternalLinks());
    // The order of the links counts here: the mail link is second, and the Qt page, shown without
    // its scheme, comes fifth.
    EXPECT_TRUE(tab.links()[1]->text().contains("href=\"mailto:"));
    EXPECT_TRUE(tab.links()[4]->text().contains(">code.qt.io/<"));
}
