/*
 * Drives the corner-pin editing by hand: tests call an editor's mouse methods with a point and the
 * size of the area, then read the corners back from the window manager. A press picks a handle or
 * a button, moves drag the handle once the pointer has gone ten points, and a button acts on a
 * release that is still over it. The full-screen overlay and the mini editor keep the corners in
 * the window manager, so the fixture's defaults show what was stored. Resets and glows run over
 * time and are waited for; drag steps are checked at once.
 */
#include "OutputTesting.h"
#include "output-ui/GeometryEditorOverlay.h"
#include "output-ui/MiniGeometryEditor.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using GeometryEditing::dragCornerPosition;

namespace {

// Width and height differ so that a mixed-up axis shows: (100, 50) is 0.25 of both sides only when
// x is divided by 400 and y by 200.
const QSizeF area(400, 200);

// Asks the layout itself for the handle's centre, so a press aimed from here stays on the handle
// if its inset or size changes.
QPointF pointAt(const QuadCorners& corners, GeometryEditing::Corner corner) {
    return GeometryEditing::handleCentre(corners, corner, area);
}

} // namespace

TEST(GeometryEditorTest, DragLocationsBecomeFractionsWithinHalfAnAreaOfTheEdges) {
    // Each location is divided by the area, then held between -0.5 and 1.5. So x = -201 gives
    // -0.5025 and is held at -0.5, while 600 gives exactly 1.5 and passes unchanged.
    const std::pair<QPointF, QPointF> cases[] = {
        {{100, 50}, {0.25, 0.25}}, {{-201, 0}, {-0.5, 0}},   {{-1000, -1000}, {-0.5, -0.5}},
        {{601, 301}, {1.5, 1.5}},  {{600, 300}, {1.5, 1.5}}, {{-200, -100}, {-0.5, -0.5}},
        {{400, 200}, {1, 1}},
    };
    for (const auto& [location, expected] : cases) {
        const QPointF corner = dragCornerPosition(location, area);
        EXPECT_DOUBLE_EQ(corner.x(), expected.x()) << location.x();
        EXPECT_DOUBLE_EQ(corner.y(), expected.y()) << location.y();
    }
}

TEST(GeometryEditorTest, TheOutlineRunsRoundTheQuadAndAcrossBothDiagonals) {
    const QPainterPath path = GeometryEditing::quadOutlinePath(QuadCorners::identity(), area);
    // Five elements go round the quad, the last one back at the start, and each diagonal adds a
    // move and a line: 5 + 2 + 2 = 9. The assertion stops the test before the loop could read past
    // the end of the path.
    ASSERT_EQ(path.elementCount(), 9);
    const QPointF expected[] = {{0, 0}, {400, 0},   {400, 200}, {0, 200}, {0, 0},
                                {0, 0}, {400, 200}, {400, 0},   {0, 200}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << i;
}

TEST(GeometryEditorTest, AFullScreenDragWritesEveryStepAfterTenPoints) {
    OutputFixture output;
    GeometryEditorOverlay editor(*output.windowManager);
    // Counts changes of any key, so the totals below hold only while a drag writes nothing but the
    // corners.
    QSignalSpy writes(&output.defaults, &UserDefaults::valueChanged);
    const QPointF br = pointAt(QuadCorners::identity(), GeometryEditing::Corner::br);

    ASSERT_TRUE(editor.mousePress(br + QPointF(-20, -20), area)); // on the 60-point handle
    editor.mouseMove(br + QPointF(-25, -25), area);               // under 10 points: nothing
    EXPECT_EQ(output.windowManager->corners(), QuadCorners::identity());
    EXPECT_EQ(writes.count(), 0);
    // 20 points from the press, so the drag starts here and this step is already stored.
    editor.mouseMove(br + QPointF(-40, -20), area);
    editor.mouseMove(br + QPointF(-100, -50), area);
    // Far outside the area: 2000 / 400 = 5 is held at 1.5, and -2000 / 200 = -10 at -0.5.
    editor.mouseMove(QPointF(2000, -2000), area);
    EXPECT_EQ(writes.count(), 3); // each step stored
    EXPECT_EQ(output.windowManager->corners().br, QPointF(1.5, -0.5));
    editor.mouseRelease(QPointF(2000, -2000), area);

    // A press away from every handle moves nothing.
    const QuadCorners before = output.windowManager->corners();
    editor.mousePress(QPointF(5, 100), area);
    // 55 points of travel, well over the ten a drag needs, so only the missed handle can keep the
    // corners still.
    editor.mouseMove(QPointF(60, 100), area);
    EXPECT_EQ(output.windowManager->corners(), before);
}

TEST(GeometryEditorTest, ResetSpringsBackToTheIdentityAndDoneCloses) {
    OutputFixture output;
    output.windowManager->setIsGeometryEditing(true);
    // All four corners start away from their identity places, so a reset that skipped one would be
    // noticed.
    output.windowManager->setCorners({{0.2, 0.1}, {0.9, 0}, {0, 0.8}, {1.3, 1.4}});
    GeometryEditorOverlay editor(*output.windowManager);

    const QPointF reset = editor.resetButtonRect(area).center();
    editor.mousePress(reset, area);
    editor.mouseRelease(reset, area);
    ASSERT_EVENTUALLY_EQ(output.windowManager->corners(), QuadCorners::identity());
    EXPECT_EQ(QuadCorners::fromJson(*output.defaults.dataValue(OutputWindowManager::cornersKey)),
              QuadCorners::identity());
    // Critically damped: no overshoot on the way.
    const QEasingCurve spring = CornerAnimation::criticalSpring();
    double last = 0;
    // Samples the curve at 101 points: it may never fall back or pass 1, and it has to end on
    // exactly 1 for the corners to land on the identity itself.
    for (int i = 0; i <= 100; ++i) {
        const double value = spring.valueForProgress(i / 100.0);
        EXPECT_GE(value, last);
        EXPECT_LE(value, 1.0);
        last = value;
    }
    EXPECT_EQ(last, 1.0);

    const QPointF done = editor.doneButtonRect(area).center();
    editor.mousePress(done, area);
    editor.mouseRelease(done, area);
    EXPECT_FALSE(output.windowManager->isGeometryEditing());
}

TEST(GeometryEditorTest, HoveringAHandleFadesItsGlowInAndOut) {
    OutputFixture output;
    GeometryEditorOverlay editor(*output.windowManager);
    const auto tl = GeometryEditing::Corner::tl;
    editor.mouseMove(QPointF(10, 10), area);
    // The hover state flips with the move itself; only the glow takes time to follow, in both
    // directions.
    EXPECT_TRUE(editor.isHovering(tl));
    ASSERT_EVENTUALLY_EQ(editor.hoverGlow(tl), 1.0);
    editor.mouseMove(QPointF(200, 100), area);
    EXPECT_FALSE(editor.isHovering(tl));
    ASSERT_EVENTUALLY_EQ(editor.hoverGlow(tl), 0.0);
}

TEST(GeometryEditorTest, TheMiniEditorDragsResetsAndConfirms) {
    OutputFixture output;
    // Editing has to be on beforehand, or the confirm click at the end would have no mode to
    // leave.
    output.windowManager->setIsGeometryEditing(true);
    MiniGeometryEditor editor(*output.windowManager);
    EXPECT_TRUE(editor.resetAction()->isEnabled());

    // A drag on the top-left handle moves the shared corners (and so the output's picture).
    ASSERT_TRUE(editor.mousePress(QPointF(5, 5), area));
    editor.mouseMove(QPointF(10, 10), area); // under 10 points from the press
    EXPECT_EQ(output.windowManager->corners(), QuadCorners::identity());
    editor.mouseMove(QPointF(100, 50), area);
    editor.mouseRelease(QPointF(100, 50), area);
    // The corner goes to the pointer's own location, 100 / 400 and 50 / 200; the press at (5, 5)
    // is not subtracted.
    EXPECT_EQ(output.windowManager->corners().tl, QPointF(0.25, 0.25));

    // The round buttons lie side by side in the middle, each with its help text.
    const QRectF reset = editor.resetButtonRect(area);
    const QRectF confirm = editor.confirmButtonRect(area);
    EXPECT_EQ(reset.center().y(), 100);
    EXPECT_EQ((reset.center().x() + confirm.center().x()) / 2, 200);
    EXPECT_EQ(editor.toolTipAt(reset.center(), area),
              QStringLiteral("Reset Geometry (Ctrl+Shift+R)"));
    EXPECT_EQ(editor.toolTipAt(confirm.center(), area),
              QStringLiteral("Confirm & Close Editor (Ctrl + Enter)"));
    EXPECT_EQ(editor.resetAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Qt's Key_Return is the main keyboard's key, which the help text calls Enter; Key_Enter would
    // be the one on the keypad.
    EXPECT_EQ(editor.confirmAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));

    // A click that leaves the button before its release does nothing.
    editor.mousePress(reset.center(), area);
    editor.mouseRelease(QPointF(0, 0), area);
    EXPECT_EQ(output.windowManager->corners().tl, QPointF(0.25, 0.25));
    editor.mousePress(reset.center(), area);
    editor.mouseRelease(reset.center(), area);
    ASSERT_EVENTUALLY_EQ(output.windowManager->corners(), QuadCorners::identity());

    editor.mousePress(confirm.center(), area);
    editor.mouseRelease(confirm.center(), area);
    EXPECT_FALSE(output.windowManager->isGeometryEditing());
    EXPECT_FALSE(editor.confirmAction()->isEnabled());
}
