/*
 * Exercises the menu commands through their QActions and checks titles, shortcuts, enabled states
 * and effects. A test builds its own AppCommands, triggers an action or sends a key, and reads the
 * outcome where the command leaves it: in an undo stack, the window manager, a counter or the
 * scripted file dialogs. Triggering runs the command's handler before the call returns, so most
 * results are read on the next line; loading a project is the exception and is waited for.
 */
#include "AppCommands.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/ProjectLoading.h"
#include "support/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Qt marks a menu's access key with '&', so "&File" becomes "File" here. The title is taken by
// value because remove() edits the string in place.
QString withoutMnemonic(QString title) {
    return title.remove(QLatin1Char('&'));
}

// Counts its undos and redos.
class CountingCommand : public QUndoCommand {
public:
    // The counter is held by reference, so it has to exist for as long as undo() or redo() can be
    // called.
    explicit CountingCommand(int& value) : QUndoCommand(QStringLiteral("Count")), value_(value) {}
    void redo() override { ++value_; }
    void undo() override { --value_; }

private:
    int& value_;
};

} // namespace

TEST(MenuCommandsTest, TheMenuBarHoldsTheCommandsWithTheirShortcuts) {
    AppCommands app;
    QMainWindow window;
    app.commands.populate(window.menuBar());

    struct Item {
        QString menu;
        QString title;
        QKeySequence shortcut;
        bool isEnabled;
    };
    // Rows are in menu order, because they are compared by index. Undo and Redo start disabled as
    // there is no history yet, Blackout and Test Pattern as there is no live output.
    const std::vector<Item> expected = {
        {"File", "Load Project…", QKeySequence(Qt::CTRL | Qt::Key_O), true},
        {"File", "Export Bundle…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), true},
        {"File", "Import Bundle…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), true},
        {"File", "Save Project…", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"File", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {"Edit", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {"Edit", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false},
        {"Edit", "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma), true},
        {"Playback", "Go Live", QKeySequence(Qt::CTRL | Qt::Key_L), true},
        {"Playback", "Blackout", QKeySequence(Qt::Key_Escape), false},
        {"Playback", "Test Pattern", QKeySequence(Qt::Key_T), false},
        {"Tools", "Projector Latency…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), true},
        {"Window", "Show Main Window", QKeySequence(Qt::CTRL | Qt::Key_0), true},
        {"Help", "About Corvanel", QKeySequence(), true},
    };
    std::vector<Item> found;
    QStringList menus;
    // Flattens the menus into one list of rows. Separators are left out since they have no title
    // or shortcut, so the divider in the Window menu needs its own check at the end.
    for (QAction* menuAction : window.menuBar()->actions()) {
        menus << withoutMnemonic(menuAction->text());
        for (QAction* action : menuAction->menu()->actions())
            if (!action->isSeparator())
                found.push_back(
                    {menus.last(), action->text(), action->shortcut(), action->isEnabled()});
    }
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Playback", "Tools", "Window", "Help"}));
    // This must stop the test on a mismatch: the loop below indexes found up to expected.size()
    // and would read past the end of a shorter list.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(found[i].menu, expected[i].menu);
        EXPECT_EQ(found[i].title, expected[i].title);
        EXPECT_EQ(found[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(found[i].isEnabled, expected[i].isEnabled);
    }
    // A divider follows "Show Main Window".
    const auto windowItems = window.menuBar()->actions()[4]->menu()->actions();
    // Index 4 is "Window" in the menu order checked above. The count is asserted first because the
    // next line reads the second item.
    ASSERT_EQ(windowItems.size(), 2);
    EXPECT_TRUE(windowItems[1]->isSeparator());
}

TEST(MenuCommandsTest, UndoAndRedoFollowTheActiveWindowsHistory) {
    AppCommands app;
    MenuCommands& commands = app.commands;
    QMainWindow withHistory;
    // The stack is a child of its window, which deletes it. The other window is given no stack, so
    // its history is absent and not merely empty.
    auto* history = new QUndoStack(&withHistory);
    int value = 0;
    // push() calls redo() at once, so value goes from 0 to 1 here; the undo below brings it back
    // to 0 and the redo to 1 again.
    history->push(new CountingCommand(value));
    QMainWindow withoutHistory;

    // The windows are made active in the application's eyes at once (other test programs on the
    // same display may take its focus at any moment), so the test reads the history itself.
    withoutHistory.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withoutHistory));
    QApplication::setActiveWindow(&withoutHistory);
    commands.edit().refresh();
    EXPECT_FALSE(commands.edit().undo()->isEnabled());
    EXPECT_FALSE(commands.edit().redo()->isEnabled());

    withHistory.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withHistory));
    QApplication::setActiveWindow(&withHistory);
    commands.edit().refresh();
    EXPECT_TRUE(commands.edit().undo()->isEnabled());
    EXPECT_FALSE(commands.edit().redo()->isEnabled());
    EXPECT_EQ(commands.edit().undo()->text(), QStringLiteral("Undo Count")); // names its step
    commands.edit().undo()->trigger();
    EXPECT_EQ(value, 0);
    // The only command has been undone, so no step is left to name and the title falls back to the
    // plain word.
    EXPECT_EQ(commands.edit().undo()->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(commands.edit().undo()->isEnabled());
    EXPECT_TRUE(commands.edit().redo()->isEnabled());
    commands.edit().redo()->trigger();
    EXPECT_EQ(value, 1);
}

TEST(MenuCommandsTest, AnotherWindowAnswersTheSameShortcuts) {
    int shown = 0;
    // The callback given to AppCommands stands for showing the main window, so the test counts
    // calls and needs no real main window.
    AppCommands app([&] { ++shown; });
    MenuCommands& commands = app.commands;
    QWidget output; // stands in for the output window
    // This widget has no menu bar, so the shortcuts can reach it only through this call.
    commands.addShortcutsTo(&output);
    output.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&output));
    // Qt matches window shortcuts against the active window, so the output has to be active before
    // the key is sent.
    QApplication::setActiveWindow(&output);
    QTest::keyClick(&output, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
}

TEST(MenuCommandsTest, ThePlaybackCommandsFollowTheLiveOutput) {
    AppCommands app;
    PlaybackCommands& playback = app.commands.playback();
    int blackouts = 0;
    // The observer is declared after the counter its lambda refers to, and is therefore destroyed
    // before it.
    auto observer = NotificationCenter::defaultCenter().addObserver(
        NotificationName::requestBlackout, [&](const Notification&) { ++blackouts; });

    // Not live: Escape asks for no blackout even when the action is triggered.
    playback.blackout()->trigger();
    EXPECT_EQ(blackouts, 0);

    playback.toggleOutput()->trigger();
    // The checks that follow make sense only with a visible output, so the test stops here if
    // going live failed.
    ASSERT_TRUE(app.windowManager.isOutputVisible());
    EXPECT_EQ(playback.toggleOutput()->text(), QStringLiteral("Stop Output"));
    EXPECT_TRUE(playback.blackout()->isEnabled());
    EXPECT_TRUE(playback.testPattern()->isEnabled());
    playback.blackout()->trigger();
    EXPECT_EQ(blackouts, 1);
    playback.testPattern()->trigger();
    EXPECT_TRUE(app.windowManager.showTestPattern());
    EXPECT_TRUE(playback.testPattern()->isChecked());
    // The opposite direction from the trigger above: the state changes in the window manager, and
    // the action has to pick it up.
    app.windowManager.setShowTestPattern(false);
    EXPECT_FALSE(playback.testPattern()->isChecked()); // the check mark follows

    // The same action switches both ways, and its title names what the next trigger will do: "Go
    // Live" when dark, "Stop Output" when live.
    playback.toggleOutput()->trigger();
    EXPECT_FALSE(app.windowManager.isOutputVisible());
    EXPECT_EQ(playback.toggleOutput()->text(), QStringLiteral("Go Live"));
    EXPECT_FALSE(playback.blackout()->isEnabled());
}

TEST(MenuCommandsTest, ProjectorLatencyAsksForTheLatencySheet) {
    AppCommands app;
    int requests = 0;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showLatencyMeasurement, [&](const Notification&) { ++requests; });
    app.commands.tools().projectorLatency()->trigger();
    EXPECT_EQ(requests, 1);
}

TEST(MenuCommandsTest, TheProjectCommandsSaveAndLoadThroughTheVideoPlayerModel) {
    AppCommands app;
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    // The reference is taken before the move. Afterwards the local pointer is null and the model
    // holds the dialogs, but the test can still script and inspect them.
    ScriptedFileDialogs& scripted = *dialogs;
    app.videoModel.setFileDialogs(std::move(dialogs));
    const QUrl file = QUrl::fromLocalFile(app.dir.filePath(QStringLiteral("Show.json")));

    // The answer has to be queued before the trigger, because the question is asked and answered
    // while the trigger runs.
    scripted.answers.push_back(file);
    app.commands.setlist().saveProject()->trigger();
    ASSERT_EQ(scripted.questions.size(), 1);
    EXPECT_EQ(scripted.questions[0].kind, QStringLiteral("save"));
    EXPECT_EQ(scripted.questions[0].proposedName, QStringLiteral("Project.json"));
    EXPECT_TRUE(QFile::exists(file.toLocalFile()));

    scripted.answers.push_back(file);
    app.commands.setlist().loadProject()->trigger();
    // The load is still under way when trigger() returns, so the project's name can be checked
    // only after this wait.
    waitForProjectLoad(app.videoModel.project());
    ASSERT_EQ(scripted.questions.size(), 2);
    EXPECT_EQ(scripted.questions[1].kind, QStringLiteral("open"));
    // The name comes from the file, "Show.json" without its suffix.
    EXPECT_EQ(app.videoModel.project().loadedProjectName(), QStringLiteral("Show"));
}
