// Go Live activates the output window, in front of the audience. Every question, sheet, panel and
// file dialog that a command opens still stands over the main window, also when the command came
// from a shortcut pressed in the output window.
#include "ShowWithClip.h"
#include "app/MainWindow.h"
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

struct OpenedDialog {
    QString className;
    QWidget* parentWindow = nullptr;
    QWindow* transientParent = nullptr;
};

// The whole program live on its output window, that window active.
struct LiveOutputShow : ShowWithClip {
    LiveOutputShow() {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.commands().playback().toggleOutput()->trigger();
        output = app.windowManager().persistentWindow();
        EXPECT_TRUE(output && QTest::qWaitForWindowActive(output));
    }

    // Runs the command with the output window active and closes each dialog it opens (a
    // setlist that would be replaced is not saved), recording where each stood.
    QList<OpenedDialog> dialogsOpenedBy(const std::function<void()>& command, qsizetype count) {
        QList<OpenedDialog> opened;
        QPointer<QWidget> last;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == last || !dialog->isVisible())
                return;
            last = dialog;
            opened.append({QString::fromLatin1(dialog->metaObject()->className()),
                           dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr,
                           dialog->windowHandle()->transientParent()});
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            const auto dontSave = std::find_if(buttons.cbegin(), buttons.cend(), [](auto* button) {
                return button->text() == QStringLiteral("Don't Save");
            });
            if (dontSave != buttons.cend())
                QTest::mouseClick(*dontSave, Qt::LeftButton);
            else
                static_cast<QDialog*>(dialog)->reject();
        });
        poll.start(20);
        QApplication::setActiveWindow(output);
        EXPECT_EQ(QApplication::activeWindow(), output);
        command();
        waitUntil([&] { return opened.size() >= count && !QApplication::activeModalWidget(); },
                  5000);
        return opened;
    }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(output, Qt::Key(key), modifiers);
    }

    QWidget* output = nullptr;
};

} // namespace

TEST(LiveDialogsTest, EveryDialogOfTheCommandsStandsOverTheMainWindowWhileTheOutputIsActive) {
    LiveOutputShow show; // its setlist gained a song since launch: not saved
    ASSERT_NE(show.output, nullptr);
    struct Case {
        const char* command;
        std::function<void()> run;
        QStringList dialogs;
    };
    const Case cases[] = {
        {"Ctrl+Q", [&] { show.press(Qt::Key_Q, Qt::ControlModifier); }, {"QMessageBox"}},
        {"Ctrl+Shift+S",
         [&] { show.press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
         {"BundleExportSheet"}},
        {"About", [&] { show.app.commands().appInfo().about()->trigger(); }, {"QMessageBox"}},
        {"Ctrl+O",
         [&] { show.press(Qt::Key_O, Qt::ControlModifier); },
         {"QMessageBox", "QFileDialog"}},
        {"Ctrl+Shift+O",
         [&] { show.press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
         {"QMessageBox", "QFileDialog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QList<OpenedDialog> opened = show.dialogsOpenedBy(c.run, c.dialogs.size());
        QStringList classes;
        for (const OpenedDialog& dialog : opened) {
            classes << dialog.className;
            EXPECT_EQ(dialog.parentWindow, show.app.mainWindow()) << dialog.className.toStdString();
            EXPECT_EQ(dialog.transientParent, show.app.mainWindow()->windowHandle())
                << dialog.className.toStdString();
        }
        EXPECT_EQ(classes, c.dialogs);
        EXPECT_TRUE(show.app.windowManager().isOutputVisible());
    }
}
