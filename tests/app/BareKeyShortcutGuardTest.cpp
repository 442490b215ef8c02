/*
 * Tests when single-key shortcuts fire as commands: they do with a button focused, but not while a
 * text field has the focus or a modal dialog is open. Each test builds a CommandWindow, sends key
 * clicks to a chosen widget and reads the two counters that the actions raise.
 */
#include "app/BareKeyShortcutGuard.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Makes the window the active one in the application's eyes at once: other test programs on the
// same display may take the display's focus at any moment.
void activate(QWidget* window) {
    QApplication::setActiveWindow(window);
}

// A window with a Blackout-like Escape command, a Test-Pattern-like "t" command, a text field
// and a button.
struct CommandWindow {
    BareKeyShortcutGuard guard;
    QWidget window;
    QAction escape{QStringLiteral("Blackout")};
    QAction letter{QStringLiteral("Test Pattern")};
    // The layout makes the field and the button children of the window, which deletes them.
    QLineEdit* field = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Button"));
    int escapes = 0;
    int letters = 0;

    CommandWindow() {
        // Installed on the application, the guard sees events before the widgets they are meant
        // for.
        qApp->installEventFilter(&guard);
        escape.setShortcut(QKeySequence(Qt::Key_Escape));
        letter.setShortcut(QKeySequence(Qt::Key_T));
        QObject::connect(&escape, &QAction::triggered, [this] { ++escapes; });
        QObject::connect(&letter, &QAction::triggered, [this] { ++letters; });
        window.addAction(&escape);
        window.addAction(&letter);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        activate(&window);
    }
    // Runs before the members are destroyed, so the guard no longer filters events while the
    // window is torn down.
    ~CommandWindow() { qApp->removeEventFilter(&guard); }
};

} // namespace

TEST(BareKeyShortcutGuardTest, BareKeysFireOutsideTextFields) {
    CommandWindow commands;
    commands.button->setFocus();
    QTest::keyClick(commands.button, Qt::Key_Escape);
    QTest::keyClick(commands.button, Qt::Key_T);
    EXPECT_EQ(commands.escapes, 1);
    EXPECT_EQ(commands.letters, 1);
}

TEST(BareKeyShortcutGuardTest, BareKeysGoToTheTextFieldThatHasTheFocus) {
    CommandWindow commands;
    commands.field->setFocus();
    ASSERT_TRUE(commands.field->hasFocus());
    QTest::keyClick(commands.field, Qt::Key_T);
    QTest::keyClick(commands.field, Qt::Key_Escape);
    EXPECT_EQ(commands.escapes, 0);
    EXPECT_EQ(commands.letters, 0);
    // The typed letter shows that the key reached the field and wasn't merely swallowed.
    EXPECT_EQ(commands.field->text(), QStringLiteral("t"));
    // Shortcuts with modifiers are not held back.
    EXPECT_FALSE(BareKeyShortcutGuard::isBareKey(
        QKeyEvent(QEvent::ShortcutOverride, Qt::Key_T, Qt::ControlModifier)));
}

TEST(BareKeyShortcutGuardTest, EscapeClosesAnOpenDialogInsteadOfFiring) {
    CommandWindow commands;
    commands.button->setFocus();
    // Declared after commands and so destroyed first, which takes it out of its parent's children
    // before the window deletes those.
    QDialog dialog(&commands.window);
    dialog.setModal(true);
    auto* dialogButton = new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    activate(&dialog);
    dialogButton->setFocus();
    // T has to come first, while the dialog is still open, since Escape closes it.
    QTest::keyClick(dialogButton, Qt::Key_T);
    QTest::keyClick(dialogButton, Qt::Key_Escape);
    EXPECT_EQ(commands.escapes, 0);
    EXPECT_EQ(commands.letters, 0);
    EXPECT_FALSE(dialog.isVisible());
    // Rejected shows that Escape took the dialog's own cancel path.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
