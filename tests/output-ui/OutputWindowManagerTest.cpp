/*
 * Takes an output window manager through first start, go live, stop, loss of a display and reuse
 * of stored choices, and compares its flags, window, notifications and stored values after each
 * step. Most tests build a fixture that holds the manager with its defaults, display list, video
 * model and sharing manager, set it up, and then call one toggle that both starts and stops the
 * output. A stopped window is released by the manager at once but destroyed later, so tests follow
 * it with a guarded pointer. Sharing with a single display needs a running PipeWire daemon, and
 * the tests that rely on it are skipped without one.
 */
#include "OutputTesting.h"
#include "output-ui/OutputView.h"
#include "output-ui/OutputWindow.h"
#include "support/NotificationCounter.h"
#include "support/PipeWireDaemon.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(OutputWindowManagerTest, AFirstStartChoosesTheSecondDisplayAndNoCorrection) {
    OutputFixture output;
    EXPECT_EQ(output.windowManager->selectedScreenIndex(), 1);
    EXPECT_EQ(output.windowManager->corners(), QuadCorners::identity());
    EXPECT_FALSE(output.windowManager->isOutputVisible());
    // The default index 1 is not written back on reading, so the store still tells a default from
    // a choice the user made.
    EXPECT_FALSE(output.defaults.contains(OutputWindowManager::selectedScreenIndexKey));
}

TEST(OutputWindowManagerTest, GoLiveCoversTheResolvedDisplay) {
    struct Case {
        int displays;
        int index;
        bool isSharingOn;
        bool isSyphonOnly;
        // The sharing-only case puts -1 here; its branch below does not read it.
        int coveredDisplay; // when not Syphon-only
        bool isOnMainScreen;
    };
    // An index that matches no display falls back to display 0, not to the nearest one: with two
    // displays the valid indices are 0 and 1, so both 5 and -3 give 0. With one display the
    // default 1 is out of range in the same way.
    const Case cases[] = {
        {1, 1, false, false, 0, true}, // the default index, one display
        {2, 1, false, false, 1, false},
        {2, 1, true, false, 1, false}, // sharing needs fewer than two displays to go off screen
        {2, 5, false, false, 0, true}, // out of range: the main display, and the hint shows
        {2, -3, false, false, 0, true},
        {1, 1, true, true, -1, true},
    };
    // Declared before the fixtures, so the daemon outlives every output that shares through it.
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displays << " displays, index " << c.index);
        OutputFixture output(c.displays);
        output.windowManager->setSelectedScreenIndex(c.index);
        output.syphonManager.setIsEnabled(c.isSharingOn);
        output.toggle();
        ASSERT_TRUE(output.windowManager->isOutputVisible());
        EXPECT_EQ(output.windowManager->isSyphonOnly(), c.isSyphonOnly);
        // The sharing-only case expects true as well, although its window is not shown: its index
        // 1 with one display also comes down to the main one.
        EXPECT_EQ(output.windowManager->isOutputOnMainScreen(), c.isOnMainScreen);
        QWidget* window = output.windowManager->persistentWindow();
        ASSERT_TRUE(window);
        if (c.isSyphonOnly) {
            EXPECT_EQ(window->size(), OutputWindowManager::syphonOnlySize);
            // With this attribute Qt treats the widget as shown and laid out but puts nothing on a
            // screen.
            EXPECT_TRUE(window->testAttribute(Qt::WA_DontShowOnScreen));
        } else {
            // The cast gives null for another widget class, so it also checks which kind of window
            // was opened.
            auto* outputWindow = qobject_cast<OutputWindow*>(window);
            ASSERT_TRUE(outputWindow);
            EXPECT_EQ(outputWindow->display().name, FakeDisplayList::make(c.coveredDisplay).name);
            EXPECT_EQ(window->geometry(), FakeDisplayList::make(c.coveredDisplay).geometry);
            EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        }
    }
}

TEST(OutputWindowManagerTest, WithoutDisplaysGoLiveDoesNothing) {
    OutputFixture output(0);
    EXPECT_FALSE(output.windowManager->isOutputOnMainScreen());
    NotificationCounter changes({output.windowManager.get()});
    output.toggle();
    EXPECT_FALSE(output.windowManager->isOutputVisible());
    // Assignments notify even when the value stays the same, so a count of 0 means that go live
    // gave up before it assigned anything.
    EXPECT_EQ(changes.count(), 0);
}

TEST(OutputWindowManagerTest, StopOutputClearsBothFlagsAndStopsSharing) {
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    // One display is needed here: with two, the output would open on the second one and not be
    // sharing-only.
    OutputFixture output(1);
    output.syphonManager.setIsEnabled(true);
    output.toggle();
    ASSERT_TRUE(output.windowManager->isSyphonOnly());
    output.windowManager->setShowTestPattern(true);
    output.windowManager->setIsGeometryEditing(true);
    // Becomes null when the widget is destroyed, so it can be tested after the stop, where a plain
    // pointer would dangle.
    QPointer<QWidget> window = output.windowManager->persistentWindow();

    output.toggle();
    EXPECT_FALSE(output.windowManager->isOutputVisible());
    EXPECT_FALSE(output.windowManager->isSyphonOnly());
    EXPECT_FALSE(output.syphonManager.isServerRunning());
    EXPECT_FALSE(output.windowManager->persistentWindow());
    ASSERT_TRUE(waitUntil([&] { return bool(!window); })); // the window is gone
    // The toggle leaves these as they are.
    EXPECT_TRUE(output.windowManager->showTestPattern());
    EXPECT_TRUE(output.windowManager->isGeometryEditing());
}

// No PipeWire daemon, so no share: the failure is an error in the event log, and nothing says
// the output is shared. Sharing alone stays off; an output on a display goes live unshared.
TEST(OutputWindowManagerTest, WithoutPipeWireSharingFailsAndTheOutputIsNotShared) {
    // An empty directory holds no daemon socket, so connecting fails even on a machine where
    // PipeWire runs. The variable has to be set before sharing is first tried.
    QTemporaryDir noDaemon;
    qputenv("PIPEWIRE_RUNTIME_DIR", noDaemon.path().toUtf8());
    for (const int displays : {1, 2}) {
        SCOPED_TRACE(testing::Message() << displays << " displays");
        OutputFixture output(displays);
        output.syphonManager.setIsEnabled(true);
        output.toggle();
        EXPECT_EQ(output.windowManager->isOutputVisible(), displays == 2);
        EXPECT_FALSE(output.windowManager->isSyphonOnly());
        EXPECT_FALSE(output.syphonManager.isServerRunning());
        EXPECT_TRUE(output.syphonManager.hasSharingFailed());
        // A reference to the live history, so the second size check sees the entry added by the
        // retry.
        const QList<LogEntry>& log = output.videoModel.eventLog().logHistory();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log.first().message, QStringLiteral("ERROR: Sharing failed – PipeWire cannot be "
                                                      "reached; the output is not shared"));
        EXPECT_TRUE(log.first().isError);
        // Trying again tells it again; switching sharing off ends the failure.
        if (output.windowManager->isOutputVisible())
            output.toggle();
        // With two displays the output was live and the toggle above has stopped it; with one
        // display nothing went live. Either way this is a single new attempt, and stopping logs
        // nothing: 1 + 1 = 2 entries.
        output.toggle();
        EXPECT_EQ(log.size(), 2);
        output.syphonManager.setIsEnabled(false);
        EXPECT_FALSE(output.syphonManager.hasSharingFailed());
    }
}

TEST(OutputWindowManagerTest, AClosedWindowNeverOutlivesTheManager) {
    // A stopped output's window is deleted later; its view reads the video player model, which
    // goes right after the manager: the manager takes the window with it.
    OutputFixture output(1);
    output.toggle();
    QPointer<QWidget> window = output.windowManager->persistentWindow();
    ASSERT_TRUE(window);
    output.toggle();
    ASSERT_TRUE(window) << "not deleted yet: no event loop has run";
    // No event loop runs between the stop and this line, so a pending deferred deletion cannot be
    // what clears the pointer; the manager's destructor must do it.
    output.windowManager.reset();
    EXPECT_FALSE(window);
}

TEST(OutputWindowManagerTest, LosingTheOutputDisplayStopsTheOutput) {
    OutputFixture output(3);
    output.toggle(); // on the second display
    ASSERT_TRUE(output.windowManager->isOutputVisible());
    QSignalSpy lost(output.windowManager.get(), &OutputWindowManager::outputLost);

    // Display 2 goes, while the output is on display 1.
    output.displays->setDisplays({FakeDisplayList::make(0), FakeDisplayList::make(1)});
    EXPECT_EQ(lost.count(), 0); // another display changed: still live
    EXPECT_TRUE(output.windowManager->isOutputVisible());

    // Going live with index 1 and one display would fall back to display 0, but an output already
    // live is not moved there: it stops and reports the loss once.
    output.displays->setDisplays({FakeDisplayList::make(0)});
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(output.windowManager->isOutputVisible());
    EXPECT_FALSE(output.windowManager->persistentWindow());
}

TEST(OutputWindowManagerTest, TheStoredChoicesAreReadAndWritten) {
    OutputFixture first;
    // 0 differs from the default 1, so reading it back proves that the stored value was used.
    first.windowManager->setSelectedScreenIndex(0);
    const QuadCorners corners{{0.1, 0}, {1, 0.2}, {0, 1}, {0.9, 0.8}};
    first.windowManager->setCorners(corners);
    EXPECT_EQ(first.defaults.integerValue(OutputWindowManager::selectedScreenIndexKey), 0);
    EXPECT_EQ(first.defaults.dataValue(OutputWindowManager::cornersKey), corners.toJson());

    // A second manager on the same defaults stands for the next start. It takes ownership of a
    // display list of its own.
    OutputWindowManager again(first.defaults, first.videoModel, noOutputLinks(),
                              std::make_unique<FakeDisplayList>());
    EXPECT_EQ(again.selectedScreenIndex(), 0);
    EXPECT_EQ(again.corners(), corners);
}

TEST(OutputWindowManagerTest, UnreadableStoredValuesAreIgnored) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    // The right number in the wrong type: the text "2" is not converted, and the index stays at
    // the default 1.
    defaults.setString(OutputWindowManager::selectedScreenIndexKey, QStringLiteral("2"));
    const QByteArray withoutBr = R"({"tl":[0,0],"tr":[1,0],"bl":[0,1]})";
    defaults.setData(OutputWindowManager::cornersKey, withoutBr);
    VideoPlayerModel model(defaults);
    OutputWindowManager manager(defaults, model, noOutputLinks(),
                                std::make_unique<FakeDisplayList>());
    EXPECT_EQ(manager.selectedScreenIndex(), 1);
    EXPECT_EQ(manager.corners(), QuadCorners::identity());
    // Ignoring a value does not erase it: the stored bytes stay until corners are assigned.
    EXPECT_EQ(defaults.dataValue(OutputWindowManager::cornersKey), withoutBr);

    // A fraction is no index, and 1.5 is not rounded up to 2. The check builds a new manager, as
    // the one above has already taken its value.
    defaults.setDouble(OutputWindowManager::selectedScreenIndexKey, 1.5);
    EXPECT_EQ(
        OutputWindowManager(defaults, model, noOutputLinks(), std::make_unique<FakeDisplayList>())
            .selectedScreenIndex(),
        1);
}

TEST(OutputWindowManagerTest, EachAssignmentNotifiesItsOwnPropertyOnly) {
    OutputFixture output(2);
    OutputWindowManager& manager = *output.windowManager;
    QSignalSpy testPattern(&manager, &OutputWindowManager::showTestPatternChanged);
    QSignalSpy editing(&manager, &OutputWindowManager::isGeometryEditingChanged);
    QSignalSpy corners(&manager, &OutputWindowManager::cornersChanged);
    QSignalSpy visible(&manager, &OutputWindowManager::isOutputVisibleChanged);
    NotificationCounter all({&manager});

    manager.setShowTestPattern(false); // unchanged still notifies
    EXPECT_EQ(testPattern.count(), 1);
    manager.setIsGeometryEditing(true);
    EXPECT_EQ(editing.count(), 1);
    manager.setCorners(manager.corners());
    EXPECT_EQ(corners.count(), 1);
    // One for each of the three assignments, so none of them set off another property's signal.
    EXPECT_EQ(all.count(), 3);

    output.toggle(false);
    // One of the three notifications that take the total from 3 to 6; the other two are named
    // below.
    EXPECT_EQ(visible.count(), 1);
    // The output announces that it opens; the sharing-only flag is assigned with it.
    EXPECT_EQ(all.count(), 6);
}

TEST(OutputWindowManagerTest, EveryCornerAssignmentIsStoredEvenWhenUnchanged) {
    OutputFixture output;
    QSignalSpy writes(&output.defaults, &UserDefaults::valueChanged);
    // The corners start as identity, so even this first assignment changes nothing and still has
    // to write. Skipping equal values would leave the count at 0.
    output.windowManager->setCorners(QuadCorners::identity());
    output.windowManager->setCorners(QuadCorners::identity());
    EXPECT_EQ(writes.count(), 2);
}

TEST(OutputWindowManagerTest, ThePointerIsHiddenOverTheOutputButForGeometryEditing) {
    OutputFixture output;
    output.toggle(false);
    OutputView* view = output.windowManager->outputView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    // The view is already live, so the cursor has to follow the flag in both directions without
    // the output being reopened.
    output.windowManager->setIsGeometryEditing(true);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    output.windowManager->setIsGeometryEditing(false);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
}
