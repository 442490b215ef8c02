/*
 * Checks the layout, the dragging and the look of a split view with two panes and a divider
 * between them. Most tests show the view in a 400 pixel window and send mouse events to that
 * window, so they pass through Qt's normal routing to the divider. One pixel of movement is 1/400
 * of the ratio, which is where the expected values come from.
 */
#include "ui/ResizableSplitView.h"
#include "support/WaitUntil.h"
#include "ui/ResizableDivider.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Both axes use the same length, so the same numbers serve the vertical and the horizontal split.
constexpr int side = 400;

// A shown split view filling a 400 × 400 window, driven with real mouse events on the window.
struct ShownSplit {
    QWidget window;
    ResizableSplitView* split;

    ShownSplit(double ratio, double minRatio, double maxRatio, bool isVertical) {
        // The window is the parent of the split view and deletes it, so the raw pointer needs no
        // cleanup.
        split = new ResizableSplitView(ratio, minRatio, maxRatio, isVertical, new QWidget,
                                       new QWidget, &window);
        window.setFixedSize(side, side);
        split->setGeometry(0, 0, side, side);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A widget has a window handle only once its native window exists, which the constructor
    // ensures by showing it.
    QWindow* handle() { return window.windowHandle(); }
    // Positions along the split axis, across the middle of the window.
    QPoint at(int along) const {
        return split->isVertical() ? QPoint(side / 2, along) : QPoint(along, side / 2);
    }
    int dividerMiddle() const {
        const QRect band = split->divider()->geometry();
        return split->isVertical() ? band.center().y() : band.center().x();
    }
    void press(int along) { QTest::mousePress(handle(), Qt::LeftButton, {}, at(along)); }
    void move(int along) { QTest::mouseMove(handle(), at(along)); }
    void release(int along) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(along)); }
};

} // namespace

TEST(ResizableSplitViewTest, TheFirstPaneGetsItsShareAndTheDividerComesOutOfTheSecond) {
    for (bool isVertical : {true, false}) {
        // 0.25 of 400 gives the first pane 100 pixels; the divider takes the next 8, so the second
        // pane starts at 108 and keeps 292.
        ShownSplit shown(0.25, 0.1, 0.9, isVertical);
        auto extentOf = [&](QWidget* pane) { return isVertical ? pane->height() : pane->width(); };
        EXPECT_EQ(extentOf(shown.split->firstPane()), 100);
        EXPECT_EQ(extentOf(shown.split->divider()), ResizableSplitView::dividerThickness);
        EXPECT_EQ(extentOf(shown.split->secondPane()), side - 100 - 8);
        EXPECT_EQ(isVertical ? shown.split->secondPane()->y() : shown.split->secondPane()->x(),
                  108);
    }
}

TEST(ResizableSplitViewTest, ARatioOutsideTheLimitsIsLaidOutUnchangedUntilTheNextPress) {
    ShownSplit shown(0.9, 0.2, 0.8, true);
    EXPECT_EQ(shown.split->firstPane()->height(), 360);
    // The spy is attached after construction, so it counts only what the press writes.
    QSignalSpy written(shown.split, &ResizableSplitView::ratioChanged);
    shown.press(shown.dividerMiddle()); // a press without movement
    ASSERT_EQ(written.count(), 1);
    EXPECT_DOUBLE_EQ(written[0][0].toDouble(), 0.8);
    // The press pulls 0.9 back to the limit of 0.8, so the first pane shrinks from 360 to 320
    // pixels.
    EXPECT_EQ(shown.split->firstPane()->height(), 320);
    shown.release(shown.dividerMiddle());
}

TEST(ResizableSplitViewTest, DraggingPastALimitPinsTheDividerUntilThePointerIsBack) {
    ShownSplit shown(0.5, 0.2, 0.8, true);
    const int press = shown.dividerMiddle(); // 204
    QSignalSpy written(shown.split, &ResizableSplitView::ratioChanged);
    shown.press(press);
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.5);
    // Movement counts from the press, not from the previous step: 0.5 + 100/400 = 0.75.
    shown.move(press + 100);
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.75);
    shown.move(press + 180); // past the upper limit
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.8);
    EXPECT_EQ(shown.split->firstPane()->height(), 320);
    // The pointer stands for 0.5 + 130/400 = 0.825, still above 0.8. Adding single steps to the
    // clamped ratio would wrongly move the divider here.
    shown.move(press + 130); // turning back, still beyond where the divider stopped
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.8);
    shown.move(press + 110); // past it again: the divider follows
    EXPECT_NEAR(shown.split->ratio(), 0.775, 1e-9);
    // This position lies above the window; the pressed button keeps the mouse with the divider.
    shown.move(press - 300); // and the lower limit
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.2);
    shown.release(press - 300);
    // One write for the press and five for the moves; the release adds none.
    EXPECT_EQ(written.count(), 6); // every drag step writes, also an unchanged value
}

TEST(ResizableSplitViewTest, WhenTheLowerLimitIsAboveTheUpperOneTheUpperWins) {
    // With the limits crossed, 0.5 is raised to 0.7 and then cut to 0.3, so the ratio has one
    // possible value wherever the pointer goes.
    ShownSplit shown(0.5, 0.7, 0.3, false);
    shown.press(shown.dividerMiddle());
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.3);
    shown.move(10);
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.3);
    shown.release(10);
}

TEST(ResizableSplitViewTest, TheDraggingHighlightLastsUntilATenthOfASecondAfterTheRelease) {
    ShownSplit shown(0.5, 0.2, 0.8, true);
    QSignalSpy dragging(shown.split, &ResizableSplitView::isDraggingChanged);
    shown.press(shown.dividerMiddle());
    EXPECT_TRUE(shown.split->isDragging());
    shown.release(shown.dividerMiddle());
    EXPECT_TRUE(shown.split->isDragging()); // not before the delay
    // The highlight ends from the event loop, so the test has to wait for it; 2000 is only an
    // upper bound.
    ASSERT_TRUE(waitUntil([&] { return bool(!shown.split->isDragging()); }, 2000));
    EXPECT_EQ(dragging.count(), 2);
    EXPECT_DOUBLE_EQ(shown.split->ratio(), 0.5); // the press moved nothing
}

TEST(ResizableSplitViewTest, TheDividerShowsTheGripAndCursorOfItsAxis) {
    for (bool isVertical : {true, false}) {
        ShownSplit shown(0.5, 0.2, 0.8, isVertical);
        ResizableDivider* divider = shown.split->divider();
        EXPECT_EQ(divider->cursor().shape(), isVertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        const auto marks = divider->gripRects();
        ASSERT_EQ(marks.size(), 3);
        for (const QRectF& mark : marks)
            EXPECT_EQ(mark.size(), isVertical ? QSizeF(16, 1) : QSizeF(1, 16));
        // Two pixels between neighbouring marks, across the band.
        const qreal gap =
            isVertical ? marks[1].top() - marks[0].bottom() : marks[1].left() - marks[0].right();
        EXPECT_DOUBLE_EQ(gap, 2);
    }
    // The argument runs from 0 to 1 and doubles the opacity of both band and grip.
    EXPECT_NEAR(ResizableDivider::bandColor(0).alphaF(), 0.05, 0.005);
    EXPECT_NEAR(ResizableDivider::bandColor(1).alphaF(), 0.10, 0.005);
    EXPECT_NEAR(ResizableDivider::gripColor(0).alphaF(), 0.25, 0.005);
    EXPECT_NEAR(ResizableDivider::gripColor(1).alphaF(), 0.50, 0.005);
}
