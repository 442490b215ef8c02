/*
 * Drives the real file choosers and checks both the dialog they open and the value they return.
 * The choosers block until their dialog closes, so each test first arms a timer with an answer and
 * then makes the call; the timer fires inside the dialog's own event loop, inspects it and closes
 * it.
 */
#include "ui/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next file dialog that opens, from inside its modal loop.
void whenDialogOpens(std::function<void(QFileDialog&)> answer) {
    // Polls every 10 ms, since nothing is open yet when this returns. The answer may capture the
    // test's locals by reference because it runs while the chooser call is still on the stack.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        // The timer owns the connection, and with it the running lambda, so it is deleted later
        // instead of here.
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

TEST(QtFileDialogsTest, SaveOpensOverTheHostsWindowProposesTheNameAndAddsTheFiltersExtension) {
    QTemporaryDir dir;
    QWidget window;
    QtFileDialogs dialogs(DialogHost([&]() -> QWidget* { return &window; }));
    whenDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &window);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"JSON (*.json)"});
        dialog.setDirectory(dir.path());
        dialog.selectFile(QStringLiteral("Encore"));
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog's version.
        static_cast<QDialog&>(dialog).accept(); // as the Save button does
    });
    const auto url = dialogs.chooseFileToSave(QStringLiteral("Project.json"), {"JSON (*.json)"});
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), dir.filePath(QStringLiteral("Encore.json")));
}

TEST(QtFileDialogsTest, FolderChooserShowsTheMessageAndPromptAndCancelGivesNone) {
    QTemporaryDir dir;
    QtFileDialogs dialogs(DialogHost([]() -> QWidget* { return nullptr; })); // no window yet
    whenDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Restore access"));
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Grant Access"));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
        dialog.reject();
    });
    EXPECT_EQ(
        dialogs.chooseFolder(QStringLiteral("Restore access"), QStringLiteral("Grant Access")),
        std::nullopt);
}

} // namespace
