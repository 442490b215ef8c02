// Load Project (Ctrl+O), the toolbar's Load Setlist and Import Bundle (Ctrl+Shift+O) put another
// setlist in place of the setlist: with edits not saved they ask first, as Quit does, and
// Cancel, or a save that does not happen, leaves everything as it was.
#include "ShowWithClip.h"
#include "app/ConfirmationQuestion.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "playback/ProjectFile.h"
#include "setlist-ui/QuickAddView.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SetlistTableView.h"
#include "setlist-ui/SetlistToolbar.h"
#include "setlist-ui/SidebarView.h"
#include "support/ProjectLoading.h"
#include "support/TestFiles.h"
#include "toolbar-ui/MainToolbar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

// A project of `count` songs playing the clip, on the notes 60, 61, …
QByteArray projectOfClips(qsizetype count, const QUrl& clip) {
    QJsonArray songs;
    for (qsizetype i = 0; i < count; ++i)
        songs.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {"note", int(60 + i)},
                                 {"name", QStringLiteral("Song %1").arg(i + 1)},
                                 {"isLooping", true},
                                 {"url", clip.toString()}});
    return QJsonDocument(QJsonObject{{"version", 4}, {"songs", songs}}).toJson();
}

// The program with a project of two songs loaded, one of them then deleted with the setlist's
// delete button: an edit not saved.
struct EditedShow : ShowWithClip {
    EditedShow() {
        dialogs = scriptFileDialogs();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
        dialogs->answers = {QUrl::fromLocalFile(TestFiles::write(
            clips.path(QStringLiteral("Loaded.json")), projectOfClips(2, song.url)))};
        model().loadProject(nullptr, nullptr);
        waitForProjectLoad(model().project());
        EXPECT_FALSE(model().project().hasUnsavedChanges());
        SidebarView* sidebar = app.mainWindow()->content()->sidebarColumn();
        sidebar->setlistTable()->selectRow(0);
        QTest::mouseClick(sidebar->setlistToolbar()->deleteButton(), Qt::LeftButton);
        EXPECT_EQ(model().setlist().songs().size(), 1);
        EXPECT_TRUE(model().project().hasUnsavedChanges());
        edited = model().setlist().songs();
        dialogs->questions.clear();
    }

    // Answers the question when it opens: a key pressed in it, or its button of that text
    // clicked. A file dialog of the program's own (the bundle's) is recorded and cancelled.
    void answerWith(const std::function<void(QMessageBox&)>& answer) {
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && asked.isEmpty()) {
                asked = {box->windowTitle(), box->text()};
                answer(*box);
            } else if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
                ++filePanels;
                panel->reject();
            }
        });
        poll.start(20);
    }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QApplication::setActiveWindow(app.mainWindow());
        QTest::keyClick(app.mainWindow(), Qt::Key(key), modifiers);
    }
    QStringList questionKinds() const {
        QStringList kinds;
        for (const auto& question : dialogs->questions)
            kinds << question.kind;
        return kinds;
    }

    ScriptedFileDialogs* dialogs = nullptr;
    QList<Song> edited;
    QTimer poll;
    QStringList asked;
    int filePanels = 0;
};

const auto pressEscape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
const auto pressReturn = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); };
const auto clickDontSave = [](QMessageBox& box) {
    for (QPushButton* button : box.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Don't Save"))
            QTest::mouseClick(button, Qt::LeftButton);
};

} // namespace

TEST(ReplaceSetlistTest, TheQuestionIsAskedOnlyForASetlistNotSavedAndTitledByTheCommand) {
    using Answer = ConfirmationQuestion::Answer;
    const auto saved = ConfirmationQuestion::beforeReplacingSetlist(false, "Import Bundle");
    EXPECT_EQ(saved.kind(), ConfirmationQuestion::Kind::none);
    const auto unsaved = ConfirmationQuestion::beforeReplacingSetlist(true, "Import Bundle");
    EXPECT_EQ(unsaved.kind(), ConfirmationQuestion::Kind::saveSetlist);
    EXPECT_EQ(unsaved.title(), QStringLiteral("Import Bundle"));
    EXPECT_EQ(unsaved.text(), QStringLiteral("Do you want to save the changes to the setlist "
                                             "before it is replaced?"));
    EXPECT_EQ(unsaved.detail(), QStringLiteral("Your changes are lost if you don't save them."));
    EXPECT_EQ(unsaved.answers(), (QList<Answer>{Answer::save, Answer::dontSave, Answer::cancel}));
    EXPECT_EQ(unsaved.defaultAnswer(), Answer::save);
}

TEST(ReplaceSetlistTest, CtrlOAsksFirstAndOnlyDontSaveOrASaveThatHappenedLetsTheProjectIn) {
    struct Case {
        const char* answer;
        std::function<void(QMessageBox&)> answerWith;
        bool isSaved; // the save panel, when asked, is answered with a file
        QStringList asked;
        qsizetype songsAfter;
    };
    const Case cases[] = {
        {"Cancel", pressEscape, true, {}, 1},
        {"Save, its panel cancelled", pressReturn, false, {"save"}, 1},
        {"Save", pressReturn, true, {"save", "open"}, 3},
        {"Don't Save", clickDontSave, true, {"open"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EditedShow show;
        const QString saved = show.clips.path(QStringLiteral("Saved.json"));
        const QString other = TestFiles::write(show.clips.path(QStringLiteral("Other.json")),
                                               projectOfClips(3, show.song.url));
        if (c.asked.contains(QStringLiteral("save")))
            show.dialogs->answers.push_back(c.isSaved ? std::optional(QUrl::fromLocalFile(saved))
                                                      : std::nullopt);
        show.dialogs->answers.push_back(QUrl::fromLocalFile(other));
        show.answerWith(c.answerWith);
        show.press(Qt::Key_O, Qt::ControlModifier);
        waitForProjectLoad(show.model().project());

        EXPECT_EQ(show.asked,
                  (QStringList{"Load Project",
                               "Do you want to save the changes to the setlist before it is "
                               "replaced?"}));
        EXPECT_EQ(show.questionKinds(), c.asked);
        EXPECT_EQ(show.model().setlist().songs().size(), c.songsAfter);
        if (c.songsAfter == 1) { // everything as it was
            EXPECT_EQ(show.model().setlist().songs().first().id, show.edited.first().id);
            EXPECT_TRUE(show.model().project().hasUnsavedChanges());
        }
        if (c.asked.contains(QStringLiteral("save")) && c.isSaved) {
            const ProjectFile written = ProjectFile::decode(TestFiles::read(saved));
            ASSERT_EQ(written.songs.size(), 1);
            EXPECT_EQ(written.songs.first().id, show.edited.first().id);
        }
    }
}

TEST(ReplaceSetlistTest, TheToolbarsLoadSetlistAndImportBundleAskTooAndCancelAsksForNothing) {
    struct Case {
        const char* command;
        std::function<void(EditedShow&)> run;
        QString title;
    };
    const Case cases[] = {
        {"Load Setlist",
         [](EditedShow& show) {
             QMenu* menu = show.app.mainWindow()->content()->toolbar()->setlistMenu();
             for (QAction* action : menu->actions())
                 if (action->text() == QStringLiteral("Load Setlist…"))
                     action->trigger();
         },
         QStringLiteral("Load Project")},
        {"Ctrl+Shift+O",
         [](EditedShow& show) { show.press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
         QStringLiteral("Import Bundle")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EditedShow show;
        show.answerWith(pressEscape);
        c.run(show);
        EXPECT_EQ(show.asked.value(0), c.title);
        EXPECT_TRUE(show.dialogs->questions.isEmpty());
        EXPECT_EQ(show.filePanels, 0);
        EXPECT_EQ(show.model().setlist().songs().size(), 1);
        EXPECT_TRUE(show.model().project().hasUnsavedChanges());
    }
}

// The chosen project takes the setlist's place once read, so an edit made while it is read would
// be lost without a question: meanwhile the setlist's edit commands are off (the show goes on:
// arming stays), and they are on again once the read ends. A read that fails leaves the undo
// history whole. The read's end reaches the main thread in a queued call, so the read is held
// while the test does not let the main loop turn (the pool cannot be held here: the raster
// painter draws on its threads).
TEST(ReplaceSetlistTest, WhileTheChosenProjectIsReadTheSetlistsEditCommandsAreOff) {
    struct Case {
        const char* read;
        bool isProject;
        qsizetype songsAfter;
    };
    const Case cases[] = {{"a project", true, 3}, {"a damaged file", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        EditedShow show;
        SidebarView* sidebar = show.app.mainWindow()->content()->sidebarColumn();
        SetlistTableView* table = sidebar->setlistTable();
        SetlistToolbar* toolbar = sidebar->setlistToolbar();
        QAction* undo = show.app.commands().edit().undo();
        const QString clip = show.song.url.toLocalFile();
        // What the performer can reach of the setlist's edits, each true when it is on.
        const auto editCommands = [&] {
            QApplication::setActiveWindow(show.app.mainWindow());
            show.app.commands().edit().refresh();
            const QModelIndex note = table->model()->index(0, SetlistTableModel::noteColumn);
            const QModelIndex mode = table->model()->index(0, SetlistTableModel::modeColumn);
            const QModelIndex source = table->model()->index(0, SetlistTableModel::sourceColumn);
            const std::unique_ptr<QMenu> menu(
                table->rowMenu({show.model().setlist().songs()[0].id}, {}));
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(clip)});
            QDragEnterEvent enter({10, 10}, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(sidebar->viewport(), &enter);
            delete data;
            return QList<bool>{
                undo->isEnabled(),
                sidebar->quickAddView()->addButton()->isEnabled(),
                toolbar->deleteButton()->isEnabled(),
                toolbar->moveUpButton()->isEnabled(),
                bool(table->model()->flags(note) & Qt::ItemIsEditable),
                mode.data(SetlistTableModel::isActionEnabledRole).toBool(),
                source.data(SetlistTableModel::isActionEnabledRole).toBool(),
                menu->actions().last()->isEnabled(), // Delete
                enter.isAccepted(),
            };
        };
        const auto selectFirstSong = [&] {
            sidebar->selection().setIDs({show.model().setlist().songs()[0].id});
        };
        const QList<bool> allOn(9, true);
        const QList<bool> allOff(9, false);
        selectFirstSong();
        EXPECT_EQ(editCommands(), allOn);

        show.dialogs->answers.push_back(QUrl::fromLocalFile(
            TestFiles::write(show.clips.path(QStringLiteral("Next.json")),
                             c.isProject ? projectOfClips(3, show.song.url) : QByteArray("{"))));
        show.answerWith(clickDontSave);
        show.press(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(show.model().project().isLoading());
        EXPECT_EQ(editCommands(), allOff);
        const QModelIndex state = table->model()->index(0, SetlistTableModel::stateColumn);
        EXPECT_TRUE(state.data(SetlistTableModel::isActionEnabledRole).toBool()) << "arming";
        show.press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(show.model().setlist().songs().size(), 1);
        waitForProjectLoad(show.model().project());
        ASSERT_EQ(show.model().setlist().songs().size(), c.songsAfter);
        selectFirstSong();
        // The read setlist comes with a history of its own, empty; a damaged file leaves the
        // history as it was.
        QList<bool> after = allOn;
        after[0] = !c.isProject;
        EXPECT_EQ(editCommands(), after);
        if (!c.isProject) {
            show.press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(show.model().setlist().songs().size(), 2) << "the delete undone";
        }
    }
}
