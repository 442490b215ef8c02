#include "ShowWithClip.h"
#include "app/BlackoutConfirmSheet.h"
#include "app/ContentView.h"
#include "output-ui/OutputWindowManager.h"
#include "support/WaitUntil.h"
#include "toolbar-ui/MainToolbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString confirmKey = QStringLiteral("confirmBlackout");

// The show playing its clip on a live output, where the Playback menu's Blackout applies.
struct LiveShow : ShowWithClip {
    LiveShow() {
        EXPECT_TRUE(play());
        app.commands().playback().toggleOutput()->trigger();
        EXPECT_TRUE(app.windowManager().isOutputVisible());
    }

    // Chooses Blackout in the Playback menu; the confirmation it opened, if any.
    BlackoutConfirmSheet* requestBlackout() {
        app.commands().playback().blackout()->trigger();
        BlackoutConfirmSheet* sheet = app.mainWindow()->content()->blackoutSheet();
        if (sheet) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
            // Made active at once: another program on the display may hold the focus.
            QApplication::setActiveWindow(sheet);
        }
        return sheet;
    }
    bool sheetHasClosed() {
        return QTest::qWaitFor([&] { return !app.mainWindow()->content()->blackoutSheet(); });
    }
    bool isStillPlaying() { return model().state().isPlaying() && !model().state().isStopping(); }
    bool hasStopped() {
        return QTest::qWaitFor([&] { return !model().state().isPlaying(); }, 10000);
    }
};

} // namespace

TEST(BlackoutTest, TheBlackoutCommandAsksFirstAndStopsOnlyWhenConfirmed) {
    LiveShow show;
    BlackoutConfirmSheet* sheet = show.requestBlackout();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(show.isStillPlaying()); // nothing stops while it asks

    // Escape in the sheet is its Cancel, not the menu's Blackout shortcut.
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(show.sheetHasClosed());
    EXPECT_TRUE(show.isStillPlaying());
    EXPECT_TRUE(show.model().settings().confirmBlackout());

    sheet = show.requestBlackout();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);         // Blackout
    EXPECT_TRUE(show.model().state().isStopping()); // the fade-out starts at once
    ASSERT_TRUE(show.sheetHasClosed());
    EXPECT_TRUE(show.hasStopped());
    EXPECT_EQ(show.model().state().masterOpacity(), 0.0);
    EXPECT_TRUE(show.model().settings().confirmBlackout()); // asked again next time
}

TEST(BlackoutTest, DontAskAgainWithBlackoutSkipsTheQuestionFromThenOn) {
    LiveShow show;
    // With Cancel the choice is dropped: the setting stays and the toggle is off next time.
    BlackoutConfirmSheet* sheet = show.requestBlackout();
    ASSERT_TRUE(sheet);
    sheet->dontAskAgain()->setChecked(true);
    sheet->cancelButton()->click();
    ASSERT_TRUE(show.sheetHasClosed());
    EXPECT_TRUE(show.isStillPlaying());
    EXPECT_TRUE(show.model().settings().confirmBlackout());

    sheet = show.requestBlackout();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->dontAskAgain()->isChecked());
    sheet->dontAskAgain()->setChecked(true);
    sheet->blackoutButton()->click();
    EXPECT_TRUE(show.hasStopped());
    EXPECT_FALSE(show.model().settings().confirmBlackout());
    EXPECT_EQ(show.settings.store.boolValue(confirmKey), false);

    // The next request stops at once.
    ASSERT_TRUE(show.sheetHasClosed());
    ASSERT_TRUE(waitUntil([&] { return bool(!show.model().state().isStopping()); }));
    ASSERT_TRUE(show.play());
    EXPECT_FALSE(show.requestBlackout());
    EXPECT_TRUE(show.model().state().isStopping());
    EXPECT_TRUE(show.hasStopped());
}

TEST(BlackoutTest, TheToolbarsBlackoutAsksFirstOnlyWhenThePerformerWantsIt) {
    LiveShow show;
    ContentView* content = show.app.mainWindow()->content();
    QToolButton* button = content->toolbar()->blackoutButton();
    ASSERT_TRUE(button->isEnabled());
    button->click();
    BlackoutConfirmSheet* sheet = content->blackoutSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(show.isStillPlaying());
    sheet->cancelButton()->click();
    ASSERT_TRUE(show.sheetHasClosed());
    EXPECT_TRUE(show.isStillPlaying());

    show.model().settings().setConfirmBlackout(false);
    button->click();
    EXPECT_FALSE(content->blackoutSheet());
    EXPECT_TRUE(show.model().state().isStopping());
    EXPECT_TRUE(show.hasStopped());
}

// Escape pressed in the main window itself, where the performer's keyboard is, with the focus on
// the toolbar (no text field): it asks first while the performer wants to be asked, and stops
// at once otherwise.
TEST(BlackoutTest, EscapeInTheMainWindowAsksFirstOrStopsAsThePerformerChose) {
    for (const bool confirms : {true, false}) {
        SCOPED_TRACE(confirms ? "asks first" : "stops at once");
        LiveShow show;
        show.model().settings().setConfirmBlackout(confirms);
        MainWindow* window = show.app.mainWindow();
        QApplication::setActiveWindow(window);
        QToolButton* focused = window->content()->toolbar()->outputButton();
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);

        BlackoutConfirmSheet* sheet = window->content()->blackoutSheet();
        EXPECT_EQ(bool(sheet), confirms);
        EXPECT_EQ(show.isStillPlaying(), confirms);
        if (sheet)
            sheet->blackoutButton()->click();
        EXPECT_TRUE(show.model().state().isStopping());
        EXPECT_TRUE(show.hasStopped());
    }
}
