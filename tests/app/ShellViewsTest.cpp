/*
 * Builds the small views of the application shell one at a time and checks their wording, geometry
 * and answers to keys, with no application object behind them. Checks of wording read the child
 * labels or getters directly, while the splash and the blackout sheet are shown and exposed before
 * pixels are grabbed or keys are sent. Outcomes are read from signals, dialog results or the
 * disappearance of the object. The tests share no state, only a helper that gathers label texts.
 */
#include "app/BlackoutConfirmSheet.h"
#include "app/GpuUnavailableBanner.h"
#include "app/OutputLostAlert.h"
#include "app/SplashOverlayView.h"
#include "support/WaitUntil.h"
#include "ui/EmptyPanelsPlaceholder.h"
#include "ui/KeyboardShortcutHint.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The search goes through nested children too, so a view may regroup its labels without breaking
// the callers, which ask only whether a text is among the results.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST(ShellViewsTest, ThePlaceholderNamesTheShortcutsThatBringThePanelsBack) {
    EmptyPanelsPlaceholder placeholder;
    const QStringList texts = labelTexts(placeholder);
    EXPECT_TRUE(texts.contains(QStringLiteral("All Panels Hidden")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Use View menu to show panels")));
    const auto hints = placeholder.findChildren<KeyboardShortcutHint*>();
    // Stops the test on a wrong count, because the checks below index the list. They also fix the
    // order of the two hints, the event log before the system monitor.
    ASSERT_EQ(hints.size(), 2);
    EXPECT_EQ(hints[0]->key(), QStringLiteral("Ctrl+Alt+L"));
    EXPECT_EQ(hints[0]->label(), QStringLiteral("Event Log"));
    EXPECT_EQ(hints[1]->key(), QStringLiteral("Ctrl+Alt+M"));
    EXPECT_EQ(hints[1]->label(), QStringLiteral("System Monitor"));
}

TEST(ShellViewsTest, TheGpuNoticeAppendsTheFixedSentenceToTheReason) {
    // The sentence starts with a space that separates it from the reason. With an empty reason the
    // space stays, so the message is the sentence unchanged rather than a trimmed one.
    const QString sentence = QStringLiteral(" Video preview and live output will not render. "
                                            "Please restart Corvanel or update Linux.");
    const QString reason = QStringLiteral("OpenGL device unavailable on this machine.");
    EXPECT_EQ(GpuUnavailableBanner::message(reason), reason + sentence);
    EXPECT_EQ(GpuUnavailableBanner::message(QString()), sentence);
    GpuUnavailableBanner banner(reason);
    EXPECT_EQ(banner.title(), QStringLiteral("OpenGL unavailable"));
    EXPECT_EQ(banner.text(), reason + sentence);
}

TEST(ShellViewsTest, TheSplashCardIs420WideAndSits40AboveTheCentre) {
    QWidget window;
    // A white ground gives the dimming check further down a known colour to start from.
    window.setStyleSheet(QStringLiteral("background: white;"));
    window.resize(1100, 750);
    auto* splash = new SplashOverlayView(QStringLiteral("Corvanel"), QStringLiteral("v0.1.0"),
                                         QStringLiteral("Starting..."), &window);
    // A bare QWidget has no layout to stretch its child, so the overlay gets the window's
    // rectangle by hand. The card position is measured against this size.
    splash->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(splash->cardRect().width(), SplashOverlayView::cardWidth);
    // 750 / 2 - 40 gives 335 and 1100 / 2 gives 550. The tolerance of 1 absorbs the integer
    // rounding of QRect::center().
    EXPECT_NEAR(splash->cardRect().center().y(), 750 / 2 - 40, 1);
    EXPECT_NEAR(splash->cardRect().center().x(), 1100 / 2, 1);
    EXPECT_EQ(splash->title(), QStringLiteral("Corvanel"));
    EXPECT_EQ(splash->version(), QStringLiteral("v0.1.0"));

    // The dimming layer darkens every edge of the window.
    const QImage image = window.grab().toImage();
    // Both points lie one pixel inside opposite corners, away from the card. White at 65 %
    // brightness is 255 * 0.65 = 165.75, so a red value of about 163 to 168 passes.
    for (QPoint corner : {QPoint(1, 1), QPoint(1098, 748)})
        EXPECT_NEAR(image.pixelColor(corner).red(), 255 * 0.65, 3);

    // A new step's text leaves the glow pulsing where it was.
    ASSERT_TRUE(splash->isGlowPulsing());
    // The glow has to rise above 0.1 before the message changes. Otherwise a pulse that started
    // again from its low end could not be told from one that went on.
    ASSERT_TRUE(waitUntil([&] { return bool(splash->glow() > 0.1); }));
    splash->setMessage(QStringLiteral("Preparing UI…"));
    EXPECT_EQ(splash->message(), QStringLiteral("Preparing UI…"));
    EXPECT_TRUE(splash->isGlowPulsing());
    EXPECT_GT(splash->glow(), 0.1);
}

TEST(ShellViewsTest, BlackoutConfirmationEscapeCancelsAndReturnConfirms) {
    {
        BlackoutConfirmSheet sheet;
        QSignalSpy confirmed(&sheet, &BlackoutConfirmSheet::blackoutConfirmed);
        EXPECT_TRUE(labelTexts(sheet).contains(QStringLiteral("Confirm Blackout")));
        EXPECT_TRUE(labelTexts(sheet).contains(
            QStringLiteral("This fades the output to black over the stop fade time.")));
        EXPECT_EQ(sheet.dontAskAgain()->text(), QStringLiteral("Don't ask again"));
        EXPECT_FALSE(sheet.isDontAskAgainChecked());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The box is ticked before cancelling to show that a tick alone reports nothing: after
        // Escape the signal count is still 0.
        sheet.dontAskAgain()->setChecked(true);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_EQ(confirmed.count(), 0);
    }
    // Each round uses a new sheet, so neither the tick nor the signal count carries over. The
    // signal's first argument must equal the state of the box at the moment of confirming.
    for (bool dontAskAgain : {false, true}) {
        BlackoutConfirmSheet sheet;
        QSignalSpy confirmed(&sheet, &BlackoutConfirmSheet::blackoutConfirmed);
        EXPECT_EQ(sheet.width(), 380);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.dontAskAgain()->setChecked(dontAskAgain);
        QTest::keyClick(&sheet, Qt::Key_Return);
        ASSERT_EQ(confirmed.count(), 1);
        EXPECT_EQ(confirmed[0][0].toBool(), dontAskAgain);
    }
}

TEST(ShellViewsTest, TheOutputLostAlertTellsWhatHappened) {
    // QPointer turns null when the message box is destroyed. The test never deletes the box itself
    // and uses this to see that closing it also frees it.
    QPointer<QMessageBox> alert = OutputLostAlert::present(nullptr);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Output not available"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("External display disconnected. Live mode has been stopped."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons()[0]->text(), QStringLiteral("OK"));
    QTest::keyClick(alert, Qt::Key_Escape); // the cancel role closes it
    // Hiding the box would not be enough here, since the pointer clears only on destruction. The
    // wait lets the event loop run in case the deletion is deferred.
    ASSERT_TRUE(waitUntil([&] { return bool(!alert); }));
}
