// Load Project (Ctrl+O), the toolbar's Load Setlist and Import Bundle (Ctrl+Shift+O) put another
// setlist in place of the setlist: with edits not saved they ask first, as Quit does, and
// Cancel, or a save that does not happen, leaves everything as it was.
#include "ShowWithClip.h"
#include "app/ConfirmationQuestion.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "playback/ProjectFile.h"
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
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include <functional>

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
