/*
 * Builds the real settings window and some of its tabs and checks what only a laid-out widget can
 * tell: the fixed size, the order of the tabs, the alignment of badges and whether long texts fit.
 * Each test makes its own widgets, shows them and waits until they are exposed before it reads any
 * geometry. Tests of the whole window also need the shader managers and a settings file, which
 * lies in a temporary folder. The last test runs shader files through those managers before it
 * opens the window on them.
 */
#include "settings-ui/SettingsWindow.h"
#include "SettingsManagers.h"
#include "platform/AppIdentity.h"
#include "settings-ui/AboutTab.h"
#include "settings-ui/GeneralSettingsTab.h"
#include "settings-ui/GeneratorsSettingsTab.h"
#include "settings-ui/ISFShadersBox.h"
#include "settings-ui/ShaderListView.h"
#include "settings-ui/ShadersSettingsTab.h"
#include "settings-ui/ShortcutsTab.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "ui/SymbolIcon.h"

#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsWindowTest, AFixedWindowWithItsTabsInOrder) {
    SymbolIcon::useInstalledTheme();
    // The order of these three matters: they are destroyed in reverse, so the window goes before
    // the managers it was given, and the folder goes last.
    QTemporaryDir dir;
    SettingsManagers m(dir.filePath(QStringLiteral("defaults.json")));
    SettingsWindow window({m.general(), m.customShaders, m.isfShaders, m.defaults,
                           std::make_unique<ScriptedFileDialogs>()});
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), SettingsWindow::fixedSize);
    // Equal limits are what keep the user from resizing the window; the size alone would not show
    // that.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.objectName(), "CorvanelSettingsWindow_v2");
    QStringList tabs;
    for (int i = 0; i < window.tabs()->count(); ++i) {
        // The tab's data holds the name of its symbol. Title and symbol are joined into one string
        // so that a single comparison covers both and their order.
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
    // Each badge's right edge is mapped to window coordinates, because positions inside different
    // parent widgets cannot be compared with each other.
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
    // The build names none of the maker's pages: only the libraries' pages are links.
    ASSERT_EQ(tab.links().size(), 6);
    for (const QLabel* link : tab.links()) {
        EXPECT_TRUE(link->openExternalLinks());
        EXPECT_FALSE(link->text().contains("example")) << link->text().toStdString();
    }
    // The brackets around the text make this match what the link shows, not its href: the scheme
    // must be gone and the closing slash kept.
    EXPECT_TRUE(tab.links()[0]->text().contains(">code.qt.io/<"));
    QStringList shown;
    // All labels below the tab are gathered, so a card that should be absent is caught by its
    // title wherever it might sit.
    for (const QLabel* label : tab.findChildren<QLabel*>())
        shown << label->text();
    EXPECT_TRUE(shown.contains("Professional AV Trigger"));
    EXPECT_FALSE(shown.contains("Links")) << "no card for the maker's pages";
}

TEST(SettingsWindowTest, TheShadersTabFitsTheWindowWithLongNamesAndErrors) {
    QTemporaryDir dir;
    SettingsManagers m(dir.filePath(QStringLiteral("defaults.json")));
    m.isfShaders.initialize();
    // Without a space there is no place to wrap between words, so a row that asked for the full
    // width of its name would push the tab wider than the window.
    const QString longName = QStringLiteral("AShaderWhoseNameRunsOnAndOnWithoutAnySpaceToBreakAt");
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        return TestFiles::write(dir.filePath(name), bytes);
    };
    ASSERT_EQ(m.isfShaders
                  .importShader(write(longName + ".fs",
                                      R"(/*{"CATEGORIES": ["A Category With A Long Name",
                                        "Another/Category/Written/As/A/Path/Without/Spaces"]}*/
void main() { gl_FragColor = vec4(1.0); })"))
                  .outcome,
              ShaderFolder::ImportOutcome::imported);
    // A shader that cannot compile still counts as imported: the outcome speaks of taking in the
    // file, and the compile error appears in the row. Here the error itself carries a very long
    // word.
    ASSERT_EQ(m.isfShaders
                  .importShader(write(
                      "Broken.fs", "/*{}*/\nvoid main() { "
                                   "anIdentifierSoLongThatItCannotBeWrappedAnywhereAtAllReally; }"))
                  .outcome,
              ShaderFolder::ImportOutcome::imported);
    ASSERT_EQ(m.customShaders
                  .importShader(write(longName + ".comp",
                                      "void generator_" + longName.toLatin1() +
                                          "(uvec2 gid) { imageStore(outputTexture, ivec2(gid), "
                                          "vec4(1.0)); }\n"))
                  .outcome,
              ShaderFolder::ImportOutcome::imported);
    // Scanning and compiling may go on after importShader returns. Without this wait the rows, and
    // above all the error text, might not be there when the width is measured.
    ASSERT_TRUE(
        waitUntil([&] { return !m.isfShaders.isScanning() && !m.customShaders.isCompiling(); }));
    SettingsWindow window({m.general(), m.customShaders, m.isfShaders, m.defaults,
                           std::make_unique<ScriptedFileDialogs>()});
    // Index 2 is the Shaders tab, after General and Stage.
    window.tabs()->setCurrentIndex(2);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tab = qobject_cast<ShadersSettingsTab*>(window.tabs()->currentWidget());
    ASSERT_TRUE(tab);
    // The row counts come first because empty lists would pass the width checks without proving
    // anything.
    ASSERT_EQ(tab->isfBox()->list()->rows().size(), 2);
    ASSERT_EQ(tab->generators()->list()->rows().size(), 1);
    EXPECT_EQ(window.size(), SettingsWindow::fixedSize);
    // The narrowest width the content accepts must fit the visible area; otherwise a horizontal
    // scroll range would appear.
    EXPECT_LE(tab->widget()->minimumSizeHint().width(), tab->viewport()->width());
    EXPECT_EQ(tab->horizontalScrollBar()->maximum(), 0) << "nothing is cut off at the right";
}
