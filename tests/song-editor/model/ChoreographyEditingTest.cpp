/*
 * Tests how edits change a song's choreography, its selection and its undo history. Each test
 * opens a model of its own, edits it through editing() or document() and compares the resulting
 * state, often with the undo count, which tells whether an edit was recorded and in how many
 * steps. The tempo settings give the length of new events and the grid for snapping, and the
 * playhead gives the start of new and pasted events. Undo restores the choreography but neither
 * the selection nor the tempo settings, so the selection can name an event that is gone.
 */
#include "../EditorFixture.h"

#include "render/VideoEffect.h"

namespace {

using ChoreographyEditing = EditorFixture;

TEST_F(ChoreographyEditing, KeepsTheFiftyLatestUndoSteps) {
    const auto editor = openGenerator();
    // The bpm serves as the number of the edit, so the state reached by undoing can be recognised.
    // 51 edits are one more than the history holds, which drops the state from before edit 1.
    for (int edit = 1; edit <= 51; ++edit)
        editor->document().setChoreography(tempo(edit));
    EXPECT_EQ(editor->document().history().undoCount(), 50);
    // Ten undos more than there are steps; the surplus ones change neither the choreography nor
    // the redo count.
    for (int step = 0; step < 60; ++step)
        editor->document().undo();
    // The state before the first edit is gone: the oldest reachable is the first edit's.
    EXPECT_EQ(editor->document().choreography().bpm, 1);
    EXPECT_EQ(editor->document().history().redoCount(), 50);
}

TEST_F(ChoreographyEditing, UndoAndRedoMoveBetweenStatesAndLeaveTheEditorDirty) {
    const auto editor = openGenerator();
    editor->editing().addEvent(QStringLiteral("invert"));
    const Choreography withEvent = editor->document().choreography();
    editor->document().undo();
    EXPECT_TRUE(editor->document().choreography().events.isEmpty());
    // Dirty although the events are as they were on opening: an undo counts as a change and is not
    // compared with the opened state.
    EXPECT_TRUE(editor->document().isChoreographyDirty());
    editor->document().redo();
    EXPECT_EQ(editor->document().choreography().events.size(), 1);
    // Redo brings back the same event with its ID instead of creating another one.
    EXPECT_EQ(editor->document().choreography().events[0].id, withEvent.events[0].id);
    EXPECT_TRUE(editor->document().isChoreographyDirty());

    editor->document().undo();
    // A new edit after an undo discards what could have been redone.
    editor->editing().addEvent(QStringLiteral("zoom"));
    EXPECT_EQ(editor->document().history().redoCount(), 0);
}

// The bpm stored in the choreography and the bpm of the tempo controls are separate values. The
// undo takes the first from 150 back to 140 and leaves the second at 100.
TEST_F(ChoreographyEditing, UndoLeavesTheTempoControlsAsTheyAre) {
    const auto editor = openGenerator();
    editor->tempo().setBpm(100);
    editor->document().setChoreography(tempo(140));
    editor->document().setChoreography(tempo(150));
    editor->document().undo();
    EXPECT_EQ(editor->document().choreography().bpm, 140);
    EXPECT_EQ(editor->tempo().bpm(), 100);
}

struct LengthCase {
    const char* name;
    std::optional<double> bpm;
    int beatsPerBar;
    double playhead;
    double duration;
};

// A bar lasts beatsPerBar * 60 / bpm seconds, so 3 beats at 90 bpm give 2 s; without a tempo it is
// 2 s. The length is then cut to what is left of the 60 s song, but not below 0.1 s: at 59.95 only
// 0.05 s are left and the event still gets 0.1 s, so it ends past the song.
TEST_F(ChoreographyEditing, NewEventsLastABarAndFitTheSong) {
    const std::vector<LengthCase> cases{
        {"no tempo: 2 s", std::nullopt, 4, 0, 2},
        {"60 in 4: 4 s", 60, 4, 0, 4},
        {"90 in 3: 2 s", 90, 3, 0, 2},
        {"at the song's end: at least 0.1 s", std::nullopt, 4, 59.95, 0.1},
        {"near the end: what is left", std::nullopt, 4, 59, 1},
    };
    for (const LengthCase& c : cases) {
        // A fresh editor per case, so that the undo count and the selection come from this one
        // edit.
        const auto editor = openGenerator();
        editor->tempo().setBpm(c.bpm);
        editor->tempo().setBeatsPerBar(c.beatsPerBar);
        editor->transport().setPlayheadPosition(c.playhead);
        editor->editing().addEvent(QStringLiteral("invert"));
        ASSERT_EQ(editor->document().choreography().events.size(), 1) << c.name;
        const ChoreographyEvent& event = editor->document().choreography().events[0];
        EXPECT_DOUBLE_EQ(event.duration, c.duration) << c.name;
        EXPECT_EQ(event.startTime, c.playhead) << c.name;
        EXPECT_EQ(editor->selection().selectedEventID(), event.id) << c.name;
        // A new event is both selected and made the target to scroll to.
        EXPECT_EQ(editor->selection().scrollToEventID(), event.id) << c.name;
        EXPECT_EQ(editor->document().history().undoCount(), 1) << c.name;
    }
}

TEST_F(ChoreographyEditing, NewEventsHaveAFlatCurvePerParameter) {
    const auto editor = openGenerator();
    editor->editing().addEvent(QStringLiteral("strobe"));
    const QList<EffectParameter> parameters =
        effects.effectWithID(QStringLiteral("strobe"))->parameters();
    const QList<ParameterCurve>& curves =
        editor->document().choreography().events[0].parameterCurves;
    // The loop indexes both lists together, so a difference in size has to end the test here.
    ASSERT_EQ(curves.size(), parameters.size());
    for (qsizetype i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].id, parameters[i].id);
        EXPECT_EQ(points(curves[i].keyframes),
                  (std::vector<std::pair<double, float>>{{0, 0.5f}, {1, 0.5f}}));
    }
    // An unknown effect ID still adds an event, but one without curves.
    editor->editing().addEvent(QStringLiteral("noSuchEffect"));
    EXPECT_TRUE(editor->document().choreography().events[1].parameterCurves.isEmpty());
}

struct DragCase {
    const char* name;
    // trailing drags the end of the event and leading its start; move keeps the duration.
    enum { move, trailing, leading } kind;
    double start;
    double duration;
    double delta;
    bool isSnapping;
    double expectedStart;
    double expectedDuration;
};

TEST_F(ChoreographyEditing, MovesAndResizesSnapTheirDeltaAndAlwaysRecordAStep) {
    // The two ends treat the 0.1 s minimum differently. Dragging the end too far stops at 0.1 s,
    // whereas dragging the start by 1.95 of 2 s would leave 0.05 s and changes nothing. A start
    // dragged below 0 stops at 0 with the end kept: 0.5 + 2 = 2.5 s long.
    const std::vector<DragCase> cases{
        {"0.3 s snaps to a beat", DragCase::move, 2, 2, 0.3, true, 2.5, 2},
        {"0.2 s snaps to nothing", DragCase::move, 2, 2, 0.2, true, 2, 2},
        {"a quarter beat rounds up", DragCase::move, 2, 2, 0.25, true, 2.5, 2},
        {"and down away from zero", DragCase::move, 2, 2, -0.25, true, 1.5, 2},
        {"off the grid it stays off", DragCase::move, 0.3, 2, 0.4, true, 0.8, 2},
        {"without snapping as dragged", DragCase::move, 2, 2, 0.3, false, 2.3, 2},
        {"never before 0", DragCase::move, 1, 2, -5, false, 0, 2},
        {"end: at least 0.1 s", DragCase::trailing, 0, 2, -10, false, 0, 0.1},
        {"end: longer", DragCase::trailing, 0, 2, 1, false, 0, 3},
        {"start: too short is refused", DragCase::leading, 0, 2, 1.95, false, 0, 2},
        {"start: before 0 starts at 0", DragCase::leading, 0.5, 2, -1, false, 0, 2.5},
        {"start: end stays", DragCase::leading, 1, 2, 0.5, false, 1.5, 1.5},
    };
    for (const DragCase& c : cases) {
        const auto editor = open(generatorSong(
            choreographyOf({makeEvent(QStringLiteral("invert"), c.start, c.duration)})));
        editor->tempo().setBpm(120);
        editor->tempo().setIsSnapToGrid(c.isSnapping);
        const QUuid id = editor->document().choreography().events[0].id;
        if (c.kind == DragCase::move)
            editor->editing().moveEvent(id, c.delta);
        else
            editor->editing().resizeEvent(id, c.kind == DragCase::trailing, c.delta);
        const ChoreographyEvent& event = editor->document().choreography().events[0];
        EXPECT_DOUBLE_EQ(event.startTime, c.expectedStart) << c.name;
        EXPECT_DOUBLE_EQ(event.duration, c.expectedDuration) << c.name;
        // One step even where the event did not change, as with a delta that snaps to 0 or a
        // refused resize.
        EXPECT_EQ(editor->document().history().undoCount(), 1) << c.name;
        EXPECT_TRUE(editor->document().isChoreographyDirty()) << c.name;

        // A random ID matches no event, and then, unlike with a refused resize, nothing is
        // recorded.
        editor->editing().moveEvent(QUuid::createUuid(), 1);
        editor->editing().resizeEvent(QUuid::createUuid(), true, 1);
        EXPECT_EQ(editor->document().history().undoCount(), 1)
            << c.name << ": a missing event records none";
    }
}

TEST_F(ChoreographyEditing, KeyframeOperationsClampSortAndRecordTheirSteps) {
    const ParameterCurve flat{QStringLiteral("invert.intensity"), {{0, 0.5f}, {1, 0.5f}}};
    const auto editor =
        open(generatorSong(choreographyOf({makeEvent(QStringLiteral("invert"), 0, 2, {flat})})));
    const QUuid id = editor->document().choreography().events[0].id;
    const QString curve = flat.id;
    // Reads the document anew on each call, so the result follows every edit, undo and redo.
    auto keyframes = [&] {
        return points(editor->document().choreography().events[0].parameterCurves[0].keyframes);
    };

    editor->editing().addKeyframe(id, curve, 0.5, 0.9f);
    EXPECT_EQ(keyframes(),
              (std::vector<std::pair<double, float>>{{0, 0.5f}, {0.5, 0.9f}, {1, 0.5f}}));
    // Adding takes two steps, the append and then the sort, so a single undo shows the keyframes
    // out of order.
    EXPECT_EQ(editor->document().history().undoCount(), 2);
    editor->document().undo(); // back to the unsorted append
    EXPECT_EQ(keyframes(),
              (std::vector<std::pair<double, float>>{{0, 0.5f}, {1, 0.5f}, {0.5, 0.9f}}));
    editor->document().redo();

    // (1.3, -0.2) is clamped to (1, 0) and then sorted behind 0.5. It now shares position 1 with
    // the old last keyframe and comes before it. The update adds three steps to the two already
    // there.
    editor->editing().updateKeyframe(id, curve, 0, 1.3, -0.2f);
    EXPECT_EQ(keyframes(), (std::vector<std::pair<double, float>>{{0.5, 0.9f}, {1, 0}, {1, 0.5f}}));
    EXPECT_EQ(editor->document().history().undoCount(), 5);
    // Three keyframes have the indices 0 to 2, so 3 is ignored without a step.
    editor->editing().updateKeyframe(id, curve, 3, 0.5, 0.5f);
    EXPECT_EQ(editor->document().history().undoCount(), 5) << "an index past the end";

    editor->editing().removeKeyframe(id, curve, 0);
    editor->editing().removeKeyframe(id, curve, 0);
    EXPECT_EQ(keyframes().size(), 1u);
    // The two removals before this took one step each, 5 + 2 = 7; this one is refused and records
    // nothing.
    editor->editing().removeKeyframe(id, curve, 0);
    EXPECT_EQ(keyframes().size(), 1u) << "a curve keeps its last keyframe";
    EXPECT_EQ(editor->document().history().undoCount(), 7);

    // An unknown curve or event leaves the history as it is.
    editor->editing().addKeyframe(id, QStringLiteral("noSuchCurve"), 0.5, 0.5f);
    editor->editing().addKeyframe(QUuid::createUuid(), curve, 0.5, 0.5f);
    EXPECT_EQ(editor->document().history().undoCount(), 7);
}

TEST_F(ChoreographyEditing, DeleteCopyPasteAndDuplicate) {
    const auto editor = open(generatorSong(choreographyOf(
        {makeEvent(QStringLiteral("invert"), 1, 2), makeEvent(QStringLiteral("zoom"))})));
    const QUuid first = editor->document().choreography().events[0].id;
    editor->selection().setSelectedEventID(first);
    editor->editing().copySelectedEvent();
    EXPECT_EQ(editor->document().history().undoCount(), 0);
    editor->transport().setPlayheadPosition(10);
    // A pasted event starts at the playhead, not at the copied event's 1 s. The copy can be pasted
    // repeatedly, each time with a new ID, and the latest paste becomes the selection.
    editor->editing().pasteEvent();
    editor->editing().pasteEvent();
    const auto& events = editor->document().choreography().events;
    ASSERT_EQ(events.size(), 4);
    EXPECT_NE(events[2].id, events[3].id);
    EXPECT_NE(events[2].id, first);
    EXPECT_EQ(events[2].startTime, 10);
    EXPECT_EQ(events[3].startTime, 10);
    EXPECT_EQ(editor->selection().selectedEventID(), events[3].id);

    // Pasting moved the selection, so the original has to be selected again before it is
    // duplicated.
    editor->selection().setSelectedEventID(first);
    editor->editing().duplicateSelectedEvent();
    // The duplicate starts 0.1 s after the end of its original: 1 + 2 + 0.1 = 3.1.
    EXPECT_DOUBLE_EQ(editor->document().choreography().events.last().startTime, 3.1);
    EXPECT_EQ(editor->document().history().undoCount(), 3);

    editor->selection().setSelectedEventID(first);
    editor->selection().setSelectedCurveID(QStringLiteral("invert.intensity"));
    editor->selection().setSelectedKeyframeIndex(0);
    // Deleting clears the event, curve and keyframe selection together and adds one step to the
    // two pastes and the duplicate. Changes to the selection alone are not recorded.
    editor->editing().deleteSelectedEvent();
    EXPECT_EQ(editor->document().choreography().events.size(), 4);
    EXPECT_FALSE(editor->selection().selectedEventID());
    EXPECT_FALSE(editor->selection().selectedCurveID());
    EXPECT_FALSE(editor->selection().selectedKeyframeIndex());
    EXPECT_EQ(editor->document().history().undoCount(), 4);
}

TEST_F(ChoreographyEditing, DeletingAnEventThatIsGoneStillRecordsAStep) {
    const auto editor = openGenerator();
    editor->editing().addEvent(QStringLiteral("invert"));
    editor->document().undo(); // the selection still names the event
    const qsizetype before = editor->document().history().undoCount();
    // The step is recorded because an event is selected, whether or not it still exists; moving or
    // resizing a missing event records none.
    editor->editing().deleteSelectedEvent();
    EXPECT_EQ(editor->document().history().undoCount(), before + 1);
    EXPECT_FALSE(editor->selection().selectedEventID());
    // The delete before this cleared the selection and nothing was ever copied, so these three
    // calls have nothing to work on.
    editor->editing().deleteSelectedEvent();
    editor->editing().duplicateSelectedEvent();
    editor->editing().pasteEvent();
    EXPECT_EQ(editor->document().history().undoCount(), before + 1)
        << "nothing selected, nothing copied";
}

} // namespace
