#include "AppCommands.h"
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

QString withoutMnemonic(QString title) {
    return title.remove(QLatin1Char('&'));
}

// Counts its undos and redos.
class CountingCommand : public QUndoCommand {
public:
    explicit CountingCommand(int& value) : value_(value) {}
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
    const std::vector<Item> expected = {
        {"File", "Load Project…", QKeySequence(Qt::CTRL | Qt::Key_O), true},
        {"File", "Save Project…", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"File", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {"Edit", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {"Edit", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false},
        {"Window", "Show Main Window", QKeySequence(Qt::CTRL | Qt::Key_0), true},
        {"Help", "About Corvanel", QKeySequence(), true},
    };
    std::vector<Item> found;
    QStringList menus;
    for (QAction* menuAction : window.menuBar()->actions()) {
        menus << withoutMnemonic(menuAction->text());
        for (QAction* action : menuAction->menu()->actions())
            if (!action->isSeparator())
                found.push_back(
                    {menus.last(), action->text(), action->shortcut(), action->isEnabled()});
    }
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Window", "Help"}));
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(found[i].menu, expected[i].menu);
        EXPECT_EQ(found[i].title, expected[i].title);
        EXPECT_EQ(found[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(found[i].isEnabled, expected[i].isEnabled);
    }
    // A divider follows "Show Main Window".
    const auto windowItems = window.menuBar()->actions()[2]->menu()->actions();
    ASSERT_EQ(windowItems.size(), 2);
    EXPECT_TRUE(windowItems[1]->isSeparator());
}

TEST(MenuCommandsTest, UndoAndRedoFollowTheActiveWindowsHistory) {
    AppCommands app;
    MenuCommands& commands = app.commands;
    QMainWindow withHistory;
    auto* history = new QUndoStack(&withHistory);
    int value = 0;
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
    commands.edit().undo()->trigger();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(commands.edit().undo()->isEnabled());
    EXPECT_TRUE(commands.edit().redo()->isEnabled());
    commands.edit().redo()->trigger();
    EXPECT_EQ(value, 1);
}

TEST(MenuCommandsTest, AnotherWindowAnswersTheSameShortcuts) {
    int shown = 0;
    AppCommands app([&] { ++shown; });
    MenuCommands& commands = app.commands;
    QWidget output; // stands in for the output window
    commands.addShortcutsTo(&output);
    output.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&output));
    QApplication::setActiveWindow(&output);
    QTest::keyClick(&output, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
}

TEST(MenuCommandsTest, TheProjectCommandsSaveAndLoadThroughTheVideoPlayerModel) {
    AppCommands app;
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    ScriptedFileDialogs& scripted = *dialogs;
    app.videoModel.setFileDialogs(std::move(dialogs));
    const QUrl file = QUrl::fromLocalFile(app.dir.filePath(QStringLiteral("Show.json")));

    scripted.answers.push_back(file);
    app.commands.setlist().saveProject()->trigger();
    ASSERT_EQ(scripted.questions.size(), 1);
    EXPECT_EQ(scripted.questions[0].kind, QStringLiteral("save"));
    EXPECT_EQ(scripted.questions[0].proposedName, QStringLiteral("Project.json"));
    EXPECT_TRUE(QFile::exists(file.toLocalFile()));

    scripted.answers.push_back(file);
    app.commands.setlist().loadProject()->trigger();
    ASSERT_EQ(scripted.questions.size(), 2);
    EXPECT_EQ(scripted.questions[1].kind, QStringLiteral("open"));
    EXPECT_EQ(app.videoModel.loadedProjectName(), QStringLiteral("Show"));
}
