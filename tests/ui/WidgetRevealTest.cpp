/*
 * Drives a WidgetReveal on a real window and checks both what it reports and what it leaves on the
 * panel. Each test builds the fixture in a starting state, shows the window when it needs
 * animation, then calls setShown and reads the panel, the transition and the count of hidden
 * signals. The order matters, since the same call animates on screen but finishes at once off
 * screen.
 */
#include "ui/WidgetReveal.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// A window holding a panel 40 pixels high over a label, the panel revealed.
struct RevealFixture {
    QWidget window;
    QWidget* panel = new QWidget;
    WidgetReveal* reveal;

    explicit RevealFixture(bool isShown) {
        auto* column = new QVBoxLayout(&window);
        auto* content = new QVBoxLayout(panel);
        // Without margins the panel's natural height is exactly the label's 40, which the height
        // checks rely on.
        content->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QStringLiteral("revealed"));
        text->setFixedHeight(40);
        content->addWidget(text);
        // The layout already belongs to the window, so adding the panel makes it the window's
        // child, deleted with it.
        column->addWidget(panel);
        column->addWidget(new QLabel(QStringLiteral("below")));
        reveal = new WidgetReveal(*panel, WidgetReveal::Motion::fadeAndGrow, isShown);
    }
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

TEST(WidgetRevealTest, HidesAndShowsOverTheKitsAnimation) {
    RevealFixture f(true);
    f.show();
    QSignalSpy hidden(f.reveal, &WidgetReveal::hidden);
    f.reveal->setShown(false, StageStyle::quick());
    EXPECT_FALSE(f.reveal->isShown());
    // isShown() already gives the requested state, while the panel stays visible until the
    // animation ends.
    EXPECT_TRUE(f.panel->isVisible()); // still closing
    EXPECT_EQ(f.reveal->transition().duration(), StageStyle::quick().durationMs);
    EXPECT_EQ(f.reveal->transition().easingCurve(), StageStyle::quick().curve);
    ASSERT_TRUE(waitUntil([&] { return !f.panel->isVisible(); }));
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_DOUBLE_EQ(f.reveal->shownFraction(), 0);

    // Showing starts from no height and ends with the panel drawn as it is.
    f.reveal->setShown(true, StageStyle::quick());
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_LT(f.panel->maximumHeight(), 40);
    ASSERT_TRUE(waitUntil([&] { return f.reveal->shownFraction() == 1.0; }));
    // The fraction can reach 1.0 before the animation reports Stopped, so wait for both before
    // checking that the height limit and effect are gone.
    ASSERT_TRUE(
        waitUntil([&] { return f.reveal->transition().state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(f.panel->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(f.panel->graphicsEffect(), nullptr);
    EXPECT_EQ(f.panel->height(), 40);
    EXPECT_EQ(hidden.count(), 1);
}

TEST(WidgetRevealTest, OffScreenOrTakenBackAChangeHappensAtOnce) {
    RevealFixture f(false);
    EXPECT_TRUE(f.panel->isHidden());
    f.reveal->setShown(true, StageStyle::quick()); // the window is not on screen yet
    // isHidden() is used because isVisible() stays false for a child until its window is shown.
    EXPECT_FALSE(f.panel->isHidden());
    EXPECT_EQ(f.reveal->transition().state(), QAbstractAnimation::Stopped);

    f.show();
    QSignalSpy hidden(f.reveal, &WidgetReveal::hidden);
    // A hide taken back before it drew anything leaves the panel as it was.
    f.reveal->setShown(false, StageStyle::quick());
    f.reveal->setShown(true, StageStyle::quick());
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_EQ(f.panel->graphicsEffect(), nullptr);
    // Twice the duration gives a hide still running time to end and emit hidden.
    QTest::qWait(StageStyle::quick().durationMs * 2);
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_TRUE(f.panel->isVisible());

    f.window.hide();
    f.reveal->setShown(false, StageStyle::quick());
    // No wait here: the panel must be hidden and the signal counted when setShown returns.
    EXPECT_TRUE(f.panel->isHidden());
    EXPECT_EQ(hidden.count(), 1);
}
