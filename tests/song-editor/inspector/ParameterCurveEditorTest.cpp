/*
 * Tests where a new keyframe lands and how the rows of the curve editor act on the document. The
 * table test calls the rule directly; the widget tests open a song with one event, click a row's
 * buttons or drag in its lane, and read the result back from the model. The model's selection, a
 * curve ID with a keyframe index, decides where a point is added and whether a row can remove one.
 * openWith has to run first in a widget test, since it creates the event, model and editor that
 * the other helpers use.
 */
#include "../EditorFixture.h"

#include "song-editor/inspector/AddPointRule.h"
#include "song-editor/inspector/CurveLaneView.h"
#include "song-editor/inspector/ParameterCurveEditorView.h"
#include "song-editor/inspector/ParameterCurveRow.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

TEST(AddPointRuleTest, MidpointsBesideTheSelectionElseTheCurveHalfway) {
    const QList<Keyframe> three{{0, 0}, {0.5, 1}, {1, 0}};
    // A selected keyframe gives the midpoint to its next neighbour, or to the previous one from
    // the last. Without a selection the point is at 0.5 on the curve: between (0.25, 1) and (1, 0)
    // that is a third of the way down, so 1 - 1/3 = 2/3.
    const struct {
        const char* name;
        QList<Keyframe> keyframes;
        double duration;
        std::optional<int> selected;
        // The rule does not clamp the position: a lone keyframe at 0.95 gives 0.95 + 0.1 = 1.05.
        Keyframe expected;
    } cases[] = {
        {"flat, nothing selected", {{0, 0.5f}, {1, 0.5f}}, 2, {}, {0.5, 0.5f}},
        {"ramp, nothing selected", {{0, 0}, {1, 1}}, 2, {}, {0.5, 0.5f}},
        {"no keyframes", {}, 2, {}, {0.5, 0}},
        {"halfway is interpolated", {{0, 0}, {0.25, 1}, {1, 0}}, 4, {}, {0.5, 2 / 3.0f}},
        {"an event of no length reads the first value", {{0.2f, 0.3f}, {1, 1}}, 0, {}, {0.5, 0.3f}},
        {"first of three: towards the next", three, 2, 0, {0.25, 0.5f}},
        {"last of three: towards the previous", three, 2, 2, {0.75, 0.5f}},
        {"the only one: 0.1 further", {{0.3, 0.7f}}, 2, 0, {0.4, 0.7f}},
        {"the only one near the end: beyond 1", {{0.95, 0.2f}}, 2, 0, {1.05, 0.2f}},
        {"an index past the end counts as none", three, 2, 3, {0.5, 1}},
    };
    for (const auto& c : cases) {
        const Keyframe point = AddPointRule::point({"p", c.keyframes}, c.duration, c.selected);
        EXPECT_NEAR(point.position, c.expected.position, 1e-9) << c.name;
        EXPECT_FLOAT_EQ(point.value, c.expected.value) << c.name;
    }
}

// The curve editor of an invert event 2 s long with two curves.
class CurveEditor : public EditorFixture {
protected:
    // The ASSERT leaves only this helper when it fails; the calling test goes on.
    void openWith(QList<ParameterCurve> curves) {
        event = makeEvent(QStringLiteral("invert"), 0, 2, std::move(curves));
        model = open(generatorSong(choreographyOf({event})));
        editor = std::make_unique<ParameterCurveEditorView>(*model, event.id);
        editor->resize(280, 400);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Looks the row up on each call, so a widget pointer kept from before an edit can be compared
    // with the current one.
    ParameterCurveRow* row(int i) const { return editor->rows().at(i); }
    // Reads the document, because the event member stays the copy made in openWith and does not
    // follow edits.
    const QList<Keyframe>& keyframes(int curve) const {
        return model->document().choreography().events.first().parameterCurves.at(curve).keyframes;
    }
    void select(const QString& curveID, int index) {
        model->selection().setSelectedCurveID(curveID);
        model->selection().setSelectedKeyframeIndex(index);
    }

    ChoreographyEvent event;
    std::unique_ptr<SongEditorViewModel> model;
    // Declared after the model and so destroyed before it, as the editor is built on a reference
    // to the model.
    std::unique_ptr<ParameterCurveEditorView> editor;
};

TEST_F(CurveEditor, AnEventWithoutCurvesSaysSo) {
    openWith({});
    EXPECT_TRUE(editor->rows().isEmpty());
    EXPECT_TRUE(editor->emptyLabel()->isVisible());
    EXPECT_EQ(editor->emptyLabel()->text(), QStringLiteral("No parameters for this effect"));
}

TEST_F(CurveEditor, EachCurveHasItsHeaderAndLaneInStoredOrder) {
    // The IDs are in reverse alphabetical order, so rows sorted by ID would fail here.
    openWith({{"b.second", {{0, 0}}}, {"a.first", {{0, 0}, {1, 1}}}});
    ASSERT_EQ(editor->rows().size(), 2);
    EXPECT_FALSE(editor->emptyLabel()->isVisible());
    EXPECT_EQ(row(0)->curveID(), QStringLiteral("b.second"));
    EXPECT_EQ(row(0)->countLabel()->text(), QStringLiteral("1 pts"));
    EXPECT_EQ(row(1)->countLabel()->text(), QStringLiteral("2 pts"));
    EXPECT_EQ(row(1)->lane()->height(), 80);
    EXPECT_EQ(row(1)->lane()->width(), editor->width());
    EXPECT_EQ(row(0)->addPointButton()->toolTip(),
              QStringLiteral("Add a keyframe point (or double-click on curve)"));
}

TEST_F(CurveEditor, AddPointFollowsTheSelectionOfItsOwnCurveOnly) {
    openWith({{"a", {{0, 0}, {0.5, 1}, {1, 0}}}, {"b", {{0, 0}, {1, 1}}}});
    select(QStringLiteral("a"), 0);
    row(1)->addPointButton()->click();
    // Curve b has no selection of its own, so its point goes halfway along the ramp, to (0.5,
    // 0.5).
    EXPECT_EQ(points(keyframes(1)), (points({{0, 0}, {0.5, 0.5f}, {1, 1}})))
        << "a selection in another curve is not this curve's";
    EXPECT_FALSE(row(1)->removeButton()->isVisible());

    row(0)->addPointButton()->click();
    EXPECT_EQ(points(keyframes(0)), (points({{0, 0}, {0.25, 0.5f}, {0.5, 1}, {1, 0}})));
    EXPECT_EQ(row(0)->countLabel()->text(), QStringLiteral("4 pts"));
    // The new point is inserted behind index 0, so the index still names the same keyframe.
    EXPECT_EQ(model->selection().selectedKeyframeIndex(), 0) << "the selection stays as it was";
    EXPECT_EQ(model->document().history().undoCount(), 4) << "two steps per added keyframe";
}

TEST_F(CurveEditor, RemoveTakesTheSelectedKeyframeAndClearsTheIndex) {
    openWith({{"a", {{0, 0}, {0.5, 1}, {1, 0}}}, {"one", {{0.3, 0.7f}}}});
    EXPECT_FALSE(row(0)->removeButton()->isVisible()) << "nothing selected";
    select(QStringLiteral("a"), 1);
    ASSERT_TRUE(row(0)->removeButton()->isVisible());
    EXPECT_EQ(row(0)->removeButton()->toolTip(), QStringLiteral("Delete selected keyframe"));
    row(0)->removeButton()->click();
    EXPECT_EQ(points(keyframes(0)), (points({{0, 0}, {1, 0}})));
    // After the removal, index 1 would name the former third keyframe, so it must not survive; the
    // curve ID may.
    EXPECT_FALSE(model->selection().selectedKeyframeIndex());
    EXPECT_EQ(model->selection().selectedCurveID(), QStringLiteral("a"));
    EXPECT_FALSE(row(0)->removeButton()->isVisible());

    select(QStringLiteral("one"), 0);
    EXPECT_FALSE(row(1)->removeButton()->isVisible()) << "a single keyframe cannot go";
}

TEST_F(CurveEditor, ALaneDraggedThroughItsEditsStaysTheSameWidget) {
    openWith({{"a", {{0, 0}, {1, 1}}}});
    CurveLaneView* lane = row(0)->lane();
    // The press is at the top right corner, where the keyframe (1, 1) lies. The last move ends 40
    // px further left and at y = 21, which in a lane 80 px high is the value 1 - 21/80 = 0.7375.
    const QPoint start(lane->width() - 1, 1);
    QTest::mousePress(lane, Qt::LeftButton, {}, start);
    QTest::mouseMove(lane, start - QPoint(20, -10));
    QTest::mouseMove(lane, start - QPoint(40, -20));
    // Checked between the moves and the release: the document changes during the drag, and a
    // rebuilt row would take away the widget that is receiving the mouse events.
    ASSERT_EQ(row(0)->lane(), lane);
    QTest::mouseRelease(lane, Qt::LeftButton, {}, start - QPoint(40, -20));
    EXPECT_NEAR(keyframes(0)[1].position, (start.x() - 40.0) / lane->width(), 1e-9);
    EXPECT_FLOAT_EQ(keyframes(0)[1].value, 1 - 21 / 80.0f);
    // Both moves and the release together make one undo step.
    EXPECT_EQ(model->document().history().undoCount(), 1);
}

} // namespace
