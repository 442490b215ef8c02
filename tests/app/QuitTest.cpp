// Quitting: the Quit command asks before a setlist is lost or a live output goes dark; a quit
// signal asks nothing; a quit ends within a few seconds, whatever thread is stuck.
#include "ProgramProcess.h"
#include "ShowWithClip.h"
#include "app/ConfirmationQuestion.h"
#include "app/MainWindow.h"
#include "platform/QuitSignals.h"
#include "playback/ProjectFile.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

namespace {

using Answer = ConfirmationQuestion::Answer;
using Kind = ConfirmationQuestion::Kind;

// Exit code of the event loop when the test ends it itself: the program did not quit.
constexpr int stillRunning = 7;

// The show in the application's own event loop, as main() runs it: the test's steps run inside
// it, and it ends when the program quits, or after `limitMs` when it does not.
struct RunningShow : ShowWithClip {
    RunningShow() {
        dialogs = scriptFileDialogs();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    }

    // Presses Ctrl+Q in the main window, and answers the question that opens with the key.
    void pressCtrlQAndAnswerWith(Qt::Key key) {
        QTimer::singleShot(0, [this] {
            QApplication::setActiveWindow(app.mainWindow());
            QTest::keyClick(app.mainWindow(), Qt::Key_Q, Qt::ControlModifier);
        });
        answerWhenAsked(key);
    }
    void answerWhenAsked(Qt::Key key) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [this, poll, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->deleteLater();
            askedText = box->text();
            QTest::keyClick(box, key);
        });
        poll->start(20);
    }
    int runEventLoop(int limitMs) {
        QTimer::singleShot(limitMs, [] { QCoreApplication::exit(stillRunning); });
        return QCoreApplication::exec();
    }

    ScriptedFileDialogs* dialogs = nullptr;
    QString askedText;
};

// One of the process's threads waits in open() for a writer to a named pipe.
bool waitsForAPipeWriter(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile waitChannel(tasks.filePath(task + QStringLiteral("/wchan")));
        if (waitChannel.open(QIODevice::ReadOnly) && waitChannel.readAll() == "wait_for_partner")
            return true;
    }
    return false;
}

// The process has its handler for the signal in place.
bool catchesSignal(qint64 pid, int number) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
    return false;
}

} // namespace

TEST(QuitTest, TheQuestionFollowsWhatQuittingWouldLose) {
    struct Case {
        bool isUnsaved, isLive;
        Kind kind;
        QList<Answer> answers;
        Answer defaultAnswer;
        QString detail;
    };
    const QString lost = QStringLiteral("Your changes are lost if you don't save them.");
    const QString dark = QStringLiteral("The live output goes dark.");
    const Case cases[] = {
        {false, false, Kind::none, {}, Answer::cancel, {}},
        {true,
         false,
         Kind::saveSetlist,
         {Answer::save, Answer::dontSave, Answer::cancel},
         Answer::save,
         lost},
        {false, true, Kind::endLiveOutput, {Answer::quit, Answer::cancel}, Answer::cancel, dark},
        {true,
         true,
         Kind::saveSetlist,
         {Answer::save, Answer::dontSave, Answer::cancel},
         Answer::save,
         lost + QLatin1Char(' ') + dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unsaved " << c.isUnsaved << ", live " << c.isLive);
        const auto question = ConfirmationQuestion::beforeQuitting(c.isUnsaved, c.isLive);
        EXPECT_EQ(question.kind(), c.kind);
        EXPECT_EQ(question.answers(), c.answers);
        if (c.kind != Kind::none) {
            EXPECT_EQ(question.defaultAnswer(), c.defaultAnswer);
        }
        EXPECT_EQ(question.detail(), c.detail);
        EXPECT_EQ(question.text().isEmpty(), c.kind == Kind::none);
    }
    EXPECT_EQ(ConfirmationQuestion::buttonText(Answer::dontSave), QStringLiteral("Don't Save"));
}

TEST(QuitTest, CtrlQWithAnUnsavedSetlistAsksAndCancelKeepsTheProgramRunning) {
    RunningShow show; // its setlist gained a song since launch
    show.pressCtrlQAndAnswerWith(Qt::Key_Escape);
    ASSERT_EQ(show.runEventLoop(3000), stillRunning);
    EXPECT_EQ(show.askedText,
              QStringLiteral("Do you want to save the changes to the setlist before quitting?"));
    EXPECT_TRUE(show.app.mainWindow()->isVisible());
    EXPECT_TRUE(show.dialogs->questions.isEmpty()) << "nothing saved";
}

TEST(QuitTest, SaveWritesTheProjectAndQuits) {
    RunningShow show;
    const QString path = show.clips.path(QStringLiteral("Show.json"));
    show.dialogs->answers.push_back(QUrl::fromLocalFile(path));
    show.pressCtrlQAndAnswerWith(Qt::Key_Return); // Save, the default
    EXPECT_EQ(show.runEventLoop(10000), 0) << "quit";
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const ProjectFile project = ProjectFile::decode(saved.readAll());
    ASSERT_EQ(project.songs.size(), 1);
    EXPECT_EQ(project.songs.first().id, show.song.id);
}

TEST(QuitTest, ASaveThatDoesNotHappenKeepsTheProgramRunning) {
    RunningShow show; // the save panel is cancelled: no answer is scripted
    show.pressCtrlQAndAnswerWith(Qt::Key_Return);
    EXPECT_EQ(show.runEventLoop(3000), stillRunning);
    EXPECT_EQ(show.dialogs->questions.size(), 1);
}

TEST(QuitTest, WhileLiveWithNothingUnsavedItAsksWhetherToEndTheShow) {
    RunningShow show;
    show.dialogs->answers.push_back(QUrl::fromLocalFile(show.clips.path("Show.json")));
    show.app.commands().setlist().saveProject()->trigger();
    ASSERT_FALSE(show.model().project().hasUnsavedChanges());
    show.app.commands().playback().toggleOutput()->trigger();
    ASSERT_TRUE(show.app.windowManager().isOutputVisible());

    show.pressCtrlQAndAnswerWith(Qt::Key_Return); // Cancel, the default on a live stage
    ASSERT_EQ(show.runEventLoop(3000), stillRunning);
    EXPECT_EQ(show.askedText, QStringLiteral("The output is live. Quit Corvanel anyway?"));
    EXPECT_TRUE(show.app.windowManager().isOutputVisible());
}

TEST(QuitTest, SigtermQuitsWithoutAsking) {
    QuitSignals quitSignals; // as main() makes it
    RunningShow show;
    ASSERT_TRUE(show.model().project().hasUnsavedChanges());
    bool wasAsked = false;
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout,
                     [&] { wasAsked = wasAsked || QApplication::activeModalWidget(); });
    watch->start(10);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(show.runEventLoop(10000), 0) << "quit";
    delete watch;
    EXPECT_FALSE(wasAsked);
}

// A thread stuck for ever holds the main thread before it runs its event loop: a font file that
// is a named pipe nobody writes to blocks the font scan at start-up, which the main thread waits
// for. A quit signal still ends the program, within the few seconds a quit is given.
TEST(QuitTest, AQuitSignalEndsTheProgramWhileAThreadItWaitsForIsStuck) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << number);
        ProgramProcess program;
        ASSERT_TRUE(QDir().mkpath(program.folder("data/fonts")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(program.folder("data/fonts/Stage.ttf")), 0600), 0);
        ASSERT_TRUE(program.start());
        const qint64 pid = program.process().processId();
        ASSERT_TRUE(waitUntil(
            [&] { return waitsForAPipeWriter(pid) && catchesSignal(pid, number); }, 60000))
            << program.output().constData();

        EXPECT_TRUE(program.signalAndWaitForEnd(number, 30000)) << "still running 30 s after it";
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_TRUE(program.output().contains("Quitting took longer than"))
            << program.output().constData();
    }
}
