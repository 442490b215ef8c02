/*
 * Checks the main window from its first paint to its finished content: size and title, the splash
 * during boot, the GPU notice, the toolbar and its shortcuts. The managers come first, a content
 * view is made from them, and the window receives that view through setContent. Most tests set the
 * content before showing the window; one shows the window empty and sets it afterwards. Boot,
 * painting and the GPU check run in the event loop, so the tests poll or spy on signals for them.
 * The window has to be destroyed before the managers that its content reads.
 */
#include "app/MainWindow.h"
#include "app/ContentView.h"
#include "app/CorvanelApp.h"
#include "app/GpuUnavailableBanner.h"
#include "app/StartingView.h"
#include "platform/UserDefaults.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "toolbar-ui/MainToolbar.h"
#include "ui/StageStyle.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Pictures for a person to look at, kept in the build folder beside the programs.
void keepScreenshot(QWidget& window, const QString& name) {
    // Resolved from the test program's own folder, so the pictures land in the same place whatever
    // the working directory is.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // The result of mkpath is not looked at, so a folder that could not be made shows up here as a
    // failed save. EXPECT lets the rest of the test go on without the picture.
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

// The application's managers over settings of their own; the tests make the main window's
// content from them.
struct Managers {
    // Declared before the application, which is built on this store: members are made in this
    // order and destroyed in reverse, so the store outlives its user.
    TemporaryDefaults settings;
    CorvanelApp app{settings.store};

    // The view comes back without a parent. The caller passes it to setContent, which makes it the
    // window's central widget, and from then on the window deletes it. The default problem returns
    // nullopt, meaning that the GPU can render.
    ContentView* content(ContentView::GpuProblem problem = [] { return std::nullopt; }) {
        return new ContentView(app.contentManagers(), nullptr, std::move(problem));
    }
};

// The destructor deletes the window in its body, before the members are destroyed, so the content
// view is gone while its managers still exist.
struct ShownMainWindow {
    Managers managers;
    MainWindow* window;

    explicit ShownMainWindow(
        ContentView::GpuProblem problem = [] { return std::nullopt; },
        const std::function<void(ContentView&)>& beforeShowing = [](ContentView&) {}) {
        StageStyle::applyTo(*qApp);
        auto* content = managers.content(std::move(problem));
        // Runs before the window exists, so a test can connect to the content's signals without
        // missing those sent while it is first shown.
        beforeShowing(*content);
        window = new MainWindow;
        window->setContent(managers.app.commands(), content);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ~ShownMainWindow() { delete window; }
};

} // namespace

TEST(MainWindowTest, OpensAt1100By750TitledWithTheApplicationsName) {
    ShownMainWindow shown;
    EXPECT_EQ(shown.window->windowTitle(), QStringLiteral("Corvanel"));
    EXPECT_EQ(shown.window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(shown.window->size(), MainWindow::defaultSize);
    // The window's own minimum has to leave room for the content's 680, with menu bar and toolbar
    // on top of it, hence "at least" in the next check.
    EXPECT_EQ(shown.window->content()->minimumSize(), QSize(1020, 680));
    EXPECT_GE(shown.window->minimumSizeHint().height(), 680);
    ASSERT_TRUE(waitUntil([&] { return bool(shown.window->hasPainted()); }));
}

TEST(MainWindowTest, TheSplashShowsTheBootStepsAndFadesOut) {
    // The steps last 200 ms each: on a loaded machine the window may be exposed after the first.
    QStringList steps;
    // The list of steps is declared before the window and captured by reference, so it is still
    // there for any message sent until the window is deleted.
    ShownMainWindow shown([] { return std::nullopt; },
                          [&](ContentView& content) {
                              QObject::connect(&content.bootSequence(),
                                               &BootSequence::messageChanged,
                                               [&](const QString& message) { steps << message; });
                          });
    ContentView* content = shown.window->content();
    ASSERT_TRUE(content->splash());
    EXPECT_EQ(content->splash()->message(), content->bootMessage());
    EXPECT_EQ(content->splash()->geometry(), content->rect());
    keepScreenshot(*shown.window, QStringLiteral("main-window-splash.png"));
    ASSERT_TRUE(waitUntil([&] { return bool(!content->isBooting()); }, 5000));
    // Compares the whole list, so a missing, repeated or swapped step fails as well.
    EXPECT_EQ(steps,
              QStringList({QStringLiteral("Initializing MIDI…"), QStringLiteral("Preparing UI…")}));
    // Waited for separately, because the splash is still fading when the boot has ended; the
    // content's pointer to it becomes null once it is gone.
    ASSERT_TRUE(waitUntil([&] { return bool(!content->splash()); }, 5000));
}

TEST(MainWindowTest, AScreenshotOfTheWindowIsKeptForALook) {
    ShownMainWindow shown;
    ASSERT_TRUE(waitUntil([&] { return bool(!shown.window->content()->splash()); }, 5000));
    keepScreenshot(*shown.window, QStringLiteral("main-window.png"));
}

TEST(MainWindowTest, TheGpuNoticeAppearsOnlyWhenTheGpuCannotRender) {
    const QString reason = QStringLiteral("OpenGL device unavailable on this machine.");
    for (bool isBroken : {false, true}) {
        // Made anew in each round, so that the second round's check starts from fresh settings and
        // a content view that has not appeared yet.
        Managers managers;
        auto* content = managers.content([&]() -> std::optional<QString> {
            return isBroken ? std::optional(reason) : std::nullopt;
        });
        QSignalSpy checked(content, &ContentView::gpuChecked);
        MainWindow window;
        window.setContent(managers.app.commands(), content);
        // The window lives on the stack; deleting itself on close would destroy it a second time
        // at the end of the scope.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // Making the GPU objects takes a while: the window is up before the check starts.
        bool wasPaintedFirst = false;
        // Records the state at the moment of the signal. Asking after the wait would prove
        // nothing, since the window could have painted after the check.
        QObject::connect(content, &ContentView::gpuChecked, &window,
                         [&] { wasPaintedFirst = window.hasPainted(); });
        window.show();
        ASSERT_EVENTUALLY_EQ(checked.count(), 1);
        EXPECT_TRUE(wasPaintedFirst);
        if (!isBroken) {
            EXPECT_FALSE(content->gpuBanner());
            continue;
        }
        ASSERT_TRUE(content->gpuBanner());
        EXPECT_TRUE(content->gpuBanner()->isVisible());
        EXPECT_TRUE(content->gpuBanner()->text().startsWith(reason + QStringLiteral(" Video")));
        // Above the columns.
        EXPECT_LE(content->gpuBanner()->geometry().bottom(), content->columns()->geometry().top());
    }
}

TEST(MainWindowTest, AStartingWindowShowsTheSplashAloneUntilItsContentTakesItsPlace) {
    StageStyle::applyTo(*qApp);
    // Made after the window's first paint, but it outlives the window: the content's views read
    // the managers until they are gone.
    std::optional<Managers> managers;
    MainWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.hasPainted(); }));
    // The cast gives null when the central widget is of another type, so this also proves that the
    // starting view is what stands there.
    auto* starting = qobject_cast<StartingView*>(window.centralWidget());
    ASSERT_TRUE(starting);
    EXPECT_EQ(starting->splash()->message(), BootSequence::firstMessage());
    EXPECT_EQ(starting->splash()->geometry(), starting->rect());
    EXPECT_FALSE(window.content());
    EXPECT_TRUE(window.menuBar()->actions().isEmpty());
    // Copied now, because the starting view is deleted once the content replaces it; the content's
    // splash must carry the same title for the change to go unnoticed.
    const QString title = starting->splash()->title();

    // The content comes after the first paint: it appears at once, and the GPU check follows.
    managers.emplace();
    auto* content = managers->content();
    // Connected before setContent, which sends appeared before it returns: the count is already 1
    // below without any waiting.
    QSignalSpy appeared(content, &ContentView::appeared);
    QSignalSpy checked(content, &ContentView::gpuChecked);
    // A QPointer becomes null when its object is deleted. It is read only after the wait for the
    // GPU check, which gives the event loop time for a postponed deletion.
    QPointer<StartingView> replaced(starting);
    window.setContent(managers->app.commands(), content);
    EXPECT_EQ(window.content(), content);
    EXPECT_EQ(window.centralWidget(), content);
    EXPECT_FALSE(window.menuBar()->actions().isEmpty());
    EXPECT_EQ(window.toolBarArea(content->toolbar()), Qt::TopToolBarArea);
    EXPECT_EQ(appeared.count(), 1);
    ASSERT_TRUE(content->splash());
    EXPECT_EQ(content->splash()->title(), title);
    ASSERT_EVENTUALLY_EQ(checked.count(), 1);
    EXPECT_FALSE(replaced);
}

TEST(MainWindowTest, TheContentAppearsOnceHoweverOftenItIsShown) {
    Managers managers;
    auto* content = managers.content();
    QSignalSpy appeared(content, &ContentView::appeared);
    MainWindow window;
    window.setContent(managers.app.commands(), content);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The second show sends another show event; the count must stay at 1, or the boot and the GPU
    // check would be started again in the middle of a show.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_TRUE(content->bootSequence().didRun());
}

TEST(MainWindowTest, TheToolbarSitsInTheWindowAndItsViewShortcutsWorkThere) {
    ShownMainWindow shown;
    ContentView* content = shown.window->content();
    EXPECT_EQ(shown.window->toolBarArea(content->toolbar()), Qt::TopToolBarArea);
    // Made active right before each key: another program on the display may take the focus.
    QApplication::setActiveWindow(shown.window);
    QTest::keyClick(shown.window, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(content->panelLayout().showLog());
    // The shortcut has to reach the stored settings too, not just the layout in memory, for the
    // choice to last beyond this run.
    EXPECT_EQ(shown.managers.settings.store.boolValue(PanelLayout::showLogKey), false);
    QApplication::setActiveWindow(shown.window);
    QTest::keyClick(shown.window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    // isHidden tells whether the column itself was hidden, whereas isVisible would also be false
    // if only a parent were not showing.
    EXPECT_TRUE(content->sidebarColumn()->isHidden());
    // One reset undoes both shortcuts: the sidebar returns and the log is switched on again.
    content->toolbar()->resetLayoutAction()->trigger();
    EXPECT_FALSE(content->sidebarColumn()->isHidden());
    EXPECT_TRUE(content->panelLayout().showLog());
}
