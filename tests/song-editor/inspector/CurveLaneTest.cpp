/*
 * Tests the curve lane from the bottom up: the mapping between keyframes and points, the index of
 * a dragged keyframe after sorting, the grouping of edits in the undo history, and last the view
 * that relies on them. Positions run from 0 at the left to 1 at the right, values from 0 at the
 * bottom to 1 at the top, so y is turned over. In the view tests openWith() must come first; mouse
 * events then go to the lane, and the results are read from the document, the selection or a
 * rendered image.
 */
#include "../EditorFixture.h"

#include "song-editor/inspector/CurveLaneGeometry.h"
#include "song-editor/inspector/CurveLaneView.h"
#include "song-editor/inspector/KeyframeHandleDrag.h"
#include "song-editor/model/ChoreographyHistory.h"
#include "ui/StageStyle.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(CurveLaneGeometryTest, KeyframesAndPointsMapBothWays) {
    // On this lane x is position × 200 and y is (1 − value) × 80, so the keyframe (0.25, 0.75)
    // lies at (50, 20).
    const QSizeF lane(200, 80);
    const struct {
        Keyframe keyframe;
        QPointF point;
    } cases[] = {
        {{0, 1}, {0, 0}}, // top-left corner: position 0, value 1
        {{0.5, 0.5f}, {100, 40}},
        {{1, 0}, {200, 80}}, // bottom-right corner
        {{0.25, 0.75f}, {50, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurveLaneGeometry::point(c.keyframe, lane), c.point);
        const Keyframe back = CurveLaneGeometry::keyframeAt(c.point, lane);
        EXPECT_DOUBLE_EQ(back.position, c.keyframe.position);
        EXPECT_FLOAT_EQ(back.value, c.keyframe.value);
    }
    // Beyond the edges the numbers are passed on as they are; the model clamps them.
    const Keyframe outside = CurveLaneGeometry::keyframeAt({220, -20}, lane);
    // 220 / 200 gives 1.1, and 1 − (−20 / 80) gives 1.25.
    EXPECT_DOUBLE_EQ(outside.position, 1.1);
    EXPECT_FLOAT_EQ(outside.value, 1.25f);
}

TEST(CurveLaneGeometryTest, GridMarksAndHandleReach) {
    EXPECT_EQ(CurveLaneGeometry::gridY(0.25, 80), 60);
    EXPECT_EQ(CurveLaneGeometry::gridY(1, 80), 0);
    EXPECT_EQ(CurveLaneGeometry::topMarkCentre(), QPointF(14, 6));
    EXPECT_EQ(CurveLaneGeometry::bottomMarkCentre(80), QPointF(14, 74));

    // The handles lie at (100, 40), (110, 40) and (200, 80), and reach is a circle. At (100, 40)
    // the second is 10 points away and wins over the first, which is hit exactly. At (100, 28) the
    // first is 12 away and the second about 15.6, so the first is found. (88, 28) is about 17 from
    // the first, although each axis differs by just 12.
    const QList<Keyframe> keyframes{{0.5, 0.5f}, {0.55, 0.5f}, {1, 0}};
    const QSizeF lane(200, 80);
    EXPECT_EQ(CurveLaneGeometry::handleAt(keyframes, {100, 40}, lane), 1) << "the one on top";
    EXPECT_EQ(CurveLaneGeometry::handleAt(keyframes, {100, 28}, lane), 0) << "12 points reach";
    EXPECT_EQ(CurveLaneGeometry::handleAt(keyframes, {88, 28}, lane), std::nullopt);
    EXPECT_EQ(CurveLaneGeometry::handleAt(keyframes, {195, 75}, lane), 2);
}

TEST(KeyframeHandleDragTest, TheDraggedKeyframeIsFollowedPastItsNeighbours) {
    const QList<Keyframe> keyframes{{0, 0}, {0.5, 1}, {1, 0}};
    const struct {
        // The place before the move; expected is the place after sorting. Index 0 moved to 0.7
        // passes the keyframe at 0.5 but not the one at 1, which gives 1. Index 2 moved to 0 ties
        // with the first keyframe, which was stored earlier and stays ahead, so it also gives 1.
        int index;
        double position;
        int expected;
    } cases[] = {
        {0, 0.3, 0},
        {0, 0.7, 1},
        {2, 0.2, 1},
        {2, 0, 1},
        {1, 0.9, 1},
        // An equal position keeps the stored order, as the model's sort does.
        {0, 0.5, 0},
        {1, 1, 1},
        {1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyframeHandleDrag::indexAfterMove(keyframes, c.index, c.position), c.expected)
            << c.index << " to " << c.position;
}

// beatsPerBar serves as a label here, so that a state coming back from the history can be told by
// its number.
Choreography states(int count) {
    Choreography choreography;
    choreography.beatsPerBar = count;
    return choreography;
}

TEST(ChoreographyHistoryTest, AGroupOfEditsIsOneUndoStep) {
    ChoreographyHistory history;
    history.record(states(1));
    history.beginGroup();
    for (int i = 2; i <= 6; ++i)
        history.record(states(i));
    history.endGroup();
    history.record(states(7));
    // The stack holds 1, 2 and 7: of the group's five states the first was kept, and 3 to 6 were
    // dropped.
    ASSERT_EQ(history.undoCount(), 3);
    EXPECT_EQ(history.undoStack()[1].beatsPerBar, 2) << "the state before the group's first edit";
    // undo() takes the current state and returns the one to go back to.
    EXPECT_EQ(history.undo(states(8))->beatsPerBar, 7);
    EXPECT_EQ(history.undo(states(7))->beatsPerBar, 2);
}

TEST(ChoreographyHistoryTest, AnUndoInsideAGroupLetsTheNextEditRecord) {
    ChoreographyHistory history;
    history.beginGroup();
    history.record(states(1));
    history.record(states(2));
    // Of the group's two states just 1 was kept, and this undo takes it off the stack. The next
    // edit is still inside the group but has to be recorded, or nothing would be left to undo it
    // with.
    ASSERT_TRUE(history.undo(states(3)));
    history.record(states(1));
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(history.redoCount(), 0) << "an edit empties the redo stack, grouped or not";
}

// A lane 200 × 80 points showing one curve of an invert event.
class CurveLane : public EditorFixture {
protected:
    // A test may call this more than once; event, model and lane are then made anew, so no
    // keyframe or undo step carries over.
    void openWith(QList<Keyframe> keyframes) {
        event = makeEvent(QStringLiteral("invert"), 0, 2, {{curveID, std::move(keyframes)}});
        model = open(generatorSong(choreographyOf({event})));
        lane = std::make_unique<CurveLaneView>(*model, event.id, curveID, 80);
        lane->resize(200, 80);
        lane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lane.get()));
    }

    // Counts on the single event with a single curve from openWith(). It asks the document on each
    // call and so shows the keyframes after the latest edit.
    const QList<Keyframe>& keyframes() const {
        return model->document().choreography().events.first().parameterCurves.first().keyframes;
    }

    // Sent as events: QTest takes the point (0, 0) for the widget's centre.
    void doubleClick(QPointF at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The double-click event takes the place of the second press, between the two
            // releases. With a release no button is held any more, so the held buttons are empty
            // there.
            QMouseEvent event(type, at, lane->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(lane.get(), &event);
        }
    }

    QImage rendered() const {
        QImage image(lane->size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from black, a bright pixel in the checks must have been painted by the lane.
        image.fill(Qt::black);
        lane->render(&image, {}, {}, QWidget::DrawChildren); // without the window's background
        return image;
    }

    const QString curveID = QStringLiteral("invert.amount");
    ChoreographyEvent event;
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<CurveLaneView> lane;
};

TEST_F(CurveLane, DoubleClickAddsAKeyframeWhereItLands) {
    const struct {
        QPoint at;
        Keyframe added;
    } cases[] = {{{0, 0}, {0, 1}}, {{100, 40}, {0.5, 0.5f}}, {{150, 60}, {0.75, 0.25f}}};
    for (const auto& c : cases) {
        openWith({});
        doubleClick(c.at);
        ASSERT_EQ(keyframes().size(), 1) << "the first keyframe of an empty curve";
        EXPECT_DOUBLE_EQ(keyframes()[0].position, c.added.position);
        EXPECT_FLOAT_EQ(keyframes()[0].value, c.added.value);
        EXPECT_FALSE(model->selection().selectedKeyframeIndex())
            << "the new keyframe is not selected";
    }
}

TEST_F(CurveLane, ClickOnAHandleSelectsItsKeyframeAndEditsNothing) {
    openWith({{0, 0}, {0.5, 1}, {1, 0}});
    model->selection().setSelectedEventID(event.id);
    QSignalSpy curveSelections(&model->selection(), &EditorSelection::selectedCurveIDChanged);
    // About 1.4 points from the middle handle at (100, 0): within reach without hitting its
    // centre.
    QTest::mouseClick(lane.get(), Qt::LeftButton, {}, QPoint(101, 1));
    EXPECT_EQ(model->selection().selectedCurveID(), curveID);
    EXPECT_EQ(model->selection().selectedKeyframeIndex(), 1);
    EXPECT_EQ(model->selection().selectedEventID(), event.id);
    EXPECT_EQ(curveSelections.count(), 1);
    EXPECT_EQ(model->document().history().undoCount(), 0);
    EXPECT_FALSE(model->document().isChoreographyDirty());
}

TEST_F(CurveLane, AHandleDragUpdatesOnEveryMoveAndIsOneUndoStep) {
    openWith({{0, 0}, {0.5, 1}, {1, 0}});
    model->selection().setSelectedCurveID(curveID);
    // Selects another keyframe than the one dragged, index 1, so a drag that moved the selection
    // would show.
    model->selection().setSelectedKeyframeIndex(2);
    QSignalSpy edits(&model->document(), &ChoreographyDocument::choreographyChanged);
    QTest::mousePress(lane.get(), Qt::LeftButton, {}, QPoint(100, 0));
    QTest::mouseMove(lane.get(), QPoint(101, 0));
    EXPECT_EQ(edits.count(), 0) << "less than 2 points is not a drag yet";
    for (int step = 1; step <= 10; ++step) {
        // The first step, to (96, 2), is about 4.5 points from the press and starts the drag. The
        // last, to (60, 20), means position 0.3 and value 0.75, so the keyframe does not pass its
        // neighbour at 0 and stays at index 1.
        const QPoint at(100 - 4 * step, 2 * step);
        QTest::mouseMove(lane.get(), at);
        ASSERT_EQ(edits.count(), 3 * step) << "position, value and order";
        EXPECT_DOUBLE_EQ(keyframes()[1].position, at.x() / 200.0);
        EXPECT_FLOAT_EQ(keyframes()[1].value, float(1 - at.y() / 80.0));
    }
    QTest::mouseRelease(lane.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(edits.count(), 30) << "the release calls nothing";
    EXPECT_EQ(model->document().history().undoCount(), 1);
    EXPECT_EQ(model->selection().selectedKeyframeIndex(), 2) << "a drag leaves the selection";

    model->document().undo();
    EXPECT_EQ(points(keyframes()), (points({{0, 0}, {0.5, 1}, {1, 0}})));
}

TEST_F(CurveLane, ADraggedHandlePinsAtTheEdgesAndStaysWithItsKeyframe) {
    openWith({{0, 0}, {0.5, 0.5f}, {1, 0}});
    QTest::mousePress(lane.get(), Qt::LeftButton, {}, QPoint(0, 80));
    // Position 0.75 takes the first keyframe past the one at 0.5, so its index becomes 1. The drag
    // has to go on with that index, or the next move would shift the neighbour instead.
    QTest::mouseMove(lane.get(), QPoint(150, 60));
    // Unclamped this would be position 1.3 and value 1.375; both are held at 1.
    QTest::mouseMove(lane.get(), QPoint(260, -30));
    QTest::mouseRelease(lane.get(), Qt::LeftButton, {}, QPoint(260, -30));
    EXPECT_EQ(points(keyframes()), (points({{0.5, 0.5f}, {1, 1}, {1, 0}})))
        << "the first keyframe passed its neighbour and ended pinned at the top-right corner, "
           "before the one already at the end";
    EXPECT_EQ(model->document().history().undoCount(), 1);
}

TEST_F(CurveLane, DrawsTheCurveOnlyThroughTwoKeyframesAndTheSelectedHandleInTheAccent) {
    const QPoint onTheLine(50, 60); // halfway along (0, 0) → (1, 1), away from every handle
    // The handle's centre is the corner (200, 0), just outside the image, so the pixel next to it
    // is read.
    const QPoint handle(200 - 1, 1);
    openWith({{0, 0}, {1, 1}});
    QImage image = rendered();
    EXPECT_GT(image.pixelColor(onTheLine).blue(), 120) << "the accent line";
    EXPECT_GT(image.pixelColor(handle).red(), 200) << "an unselected handle is white";

    model->selection().setSelectedCurveID(curveID);
    model->selection().setSelectedKeyframeIndex(1);
    image = rendered();
    EXPECT_LT(image.pixelColor(handle).red(), 150) << "the selected handle is in the accent";
    EXPECT_GT(image.pixelColor(handle).blue(), 150);

    openWith({{1, 1}});
    EXPECT_LT(rendered().pixelColor(onTheLine).blue(), 40) << "one keyframe draws no line";
}

} // namespace
