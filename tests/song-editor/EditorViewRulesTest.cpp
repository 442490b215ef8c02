/*
 * Checks the rules behind the song editor's views as plain values, without showing a widget:
 * toolbar symbols and messages, block titles, track header positions and shortcut scope. The last
 * tests follow a block drag from the first movement to the release. The release runs against a
 * real editor model from the fixture, since the grid and the undo history belong to the model and
 * not to the drag.
 */
#include "EditorFixture.h"

#include "song-editor/EditorShortcuts.h"
#include "song-editor/SongEditorToolbarRules.h"
#include "song-editor/timeline/EventBlockDrag.h"
#include "song-editor/timeline/EventBlockPainter.h"
#include "song-editor/timeline/TrackHeaderRows.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

TEST(SongEditorToolbarRules, IconsAndTextsFollowTheTransport) {
    EXPECT_EQ(SongEditorToolbarRules::playSymbol(false), "play.fill");
    EXPECT_EQ(SongEditorToolbarRules::playSymbol(true), "pause.fill");
    EXPECT_EQ(SongEditorToolbarRules::followSymbol(true), "lock.fill");
    EXPECT_EQ(SongEditorToolbarRules::followSymbol(false), "lock.open");
    EXPECT_EQ(SongEditorToolbarRules::followToolTip(true), "Following playhead (click to unlock)");
    EXPECT_EQ(SongEditorToolbarRules::followToolTip(false),
              "Not following playhead (click to follow)");
}

TEST(SongEditorToolbarRules, ConfidenceColourAndMessageByThreshold) {
    struct Case {
        double confidence;
        QColor color;
        const char* message;
    };
    // Both limits belong to the lower class: 0.5 is still orange and 0.25 still red, while 0.51
    // and 0.26 move up. The percentage is cut off, not rounded, which is how 0.57 becomes 56.
    const std::vector<Case> cases{
        {0.9, StageStyle::green, "Beat detection: confident (90%)"},
        {0.51, StageStyle::green, "Beat detection: confident (51%)"},
        {0.57, StageStyle::green, "Beat detection: confident (56%)"}, // 0.57 × 100 < 57
        {0.5, StageStyle::orange, "Beat detection: uncertain (50%) \u2013 verify manually"},
        {0.26, StageStyle::orange, "Beat detection: uncertain (26%) \u2013 verify manually"},
        {0.25, StageStyle::red, "Beat detection: low confidence (25%) \u2013 set BPM manually"},
        {0, StageStyle::red, "Beat detection: low confidence (0%) \u2013 set BPM manually"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SongEditorToolbarRules::confidenceColor(c.confidence), c.color) << c.confidence;
        EXPECT_EQ(SongEditorToolbarRules::beatConfidenceMessage(c.confidence),
                  QString::fromUtf8(c.message))
            << c.confidence;
    }
}

TEST(SongEditorToolbarRules, TheSpeakerMutesAndUnmutesToSevenTenths) {
    // Any volume above 0 goes to 0. The old level is not remembered, so 0.35 comes back as 0.7
    // after two clicks.
    const std::vector<std::pair<double, double>> clicks{{0.35, 0}, {0, 0.7}, {1, 0}, {0.01, 0}};
    for (const auto& [volume, after] : clicks)
        EXPECT_EQ(SongEditorToolbarRules::volumeAfterMuteClick(volume), after) << volume;
    EXPECT_EQ(SongEditorToolbarRules::volumeSymbol(0.35), "speaker.wave.2.fill");
    EXPECT_EQ(SongEditorToolbarRules::volumeSymbol(0), "speaker.slash.fill");
}

TEST(EventBlockPainter, TitleIsTheEffectNameWithTheLabel) {
    ChoreographyEvent event = makeEvent(QStringLiteral("hueShift"));
    EXPECT_EQ(EventBlockPainter::title(event), "Hue Shift");
    event.label = QStringLiteral("Intro");
    EXPECT_EQ(EventBlockPainter::title(event), "Hue Shift: Intro");
    // An id without a known effect is shown as it stands.
    EXPECT_EQ(EventBlockPainter::title(makeEvent(QStringLiteral("mystery"))), "mystery");
}

TEST(TrackHeaderRows, RowsStackBelowTheTopWithTheTracksHeights) {
    using Row = TrackHeaderRows::Row;
    const QList<TrackGroup> layout{{EffectCategory::color, {"invert"}},
                                   {EffectCategory::impact, {"zoompunch", "shake"}}};
    // Each top is the one before plus its height: 68 + 24 = 92, + 44 = 136, + 24 = 160, + 120 =
    // 280 and + 44 = 324. Only the expanded zoompunch is 120 high.
    const QList<Row> rows = TrackHeaderRows::rows(layout, {"zoompunch"}, 68);
    const QList<Row> expected{
        {Row::Kind::category, 68, 24, EffectCategory::color, {}, false},
        {Row::Kind::track, 92, 44, EffectCategory::color, "invert", false},
        {Row::Kind::category, 136, 24, EffectCategory::impact, {}, false},
        {Row::Kind::track, 160, 120, EffectCategory::impact, "zoompunch", true},
        {Row::Kind::track, 280, 44, EffectCategory::impact, "shake", false},
    };
    EXPECT_EQ(rows, expected);
    // A row ends just before the next one's top, so 279.9 is still zoompunch, and 324, where the
    // last row ends, hits nothing.
    EXPECT_EQ(TrackHeaderRows::trackAt(rows, 279.9)->effectID, "zoompunch");
    EXPECT_EQ(TrackHeaderRows::trackAt(rows, 140), nullptr) << "a header";
    EXPECT_EQ(TrackHeaderRows::trackAt(rows, 324), nullptr) << "below the last row";
}

TEST(TrackHeaderRows, SummaryCountsTheTracksEvents) {
    EXPECT_EQ(TrackHeaderRows::eventSummary(0), "0 events on this track");
    EXPECT_EQ(TrackHeaderRows::eventSummary(1), "1 event on this track");
    EXPECT_EQ(TrackHeaderRows::eventSummary(3), "3 events on this track");
    // Ids are compared with their case, so "Invert" is not counted and two of the four events
    // remain.
    const Choreography choreography = choreographyOf(
        {makeEvent("invert"), makeEvent("strobe"), makeEvent("invert"), makeEvent("Invert")});
    EXPECT_EQ(TrackHeaderRows::eventCount(choreography, "invert"), 2);
}

TEST(EditorShortcuts, CopyPasteDuplicateAndHomeActOnlyOnTheChoreographyTab) {
    QStringList onMidiTab;
    for (const EditorShortcuts::Shortcut& shortcut : EditorShortcuts::all()) {
        EXPECT_TRUE(EditorShortcuts::isActive(shortcut, SongDetailTab::choreography));
        if (EditorShortcuts::isActive(shortcut, SongDetailTab::midiPlayback))
            onMidiTab.append(shortcut.keys.toString());
    }
    // Undo and redo are the only shortcuts left on the MIDI tab. The list is compared in the order
    // all() gives.
    EXPECT_EQ(onMidiTab, (QStringList{"Ctrl+Z", "Ctrl+Shift+Z"}));
}

class EventBlockDragging : public EditorFixture {};

TEST_F(EventBlockDragging, ThresholdsSeparateClicksFromDrags) {
    using Grip = EventBlockGeometry::Grip;
    // The body counts 3 points as a click and 4 as a drag, whereas an edge already drags at 2. The
    // direction does not matter, as the trailing edge moved to the left shows.
    const struct {
        Grip grip;
        QPointF to;
        bool isDragging;
    } cases[] = {
        {Grip::body, {103, 100}, false},        {Grip::body, {100, 104}, true},
        {Grip::leadingEdge, {101, 101}, false}, {Grip::leadingEdge, {102, 100}, true},
        {Grip::trailingEdge, {98, 100}, true},
    };
    for (const auto& c : cases) {
        EventBlockDrag drag(QUuid::createUuid(), c.grip, {100, 100});
        drag.moveTo(c.to);
        EXPECT_EQ(drag.isDragging(), c.isDragging) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(EventBlockDragging, ReleaseSnapsThroughTheModel) {
    const ChoreographyEvent event = makeEvent(QStringLiteral("invert"), 1, 2);
    std::unique_ptr<SongEditorViewModel> model = open(generatorSong(choreographyOf({event})));
    model->tempo().setBpm(120);
    model->tempo().setIsSnapToGrid(true);
    // 1.3 s at 80 points per second snaps to 1.5 s (three beats of 120 BPM).
    EventBlockDrag drag(event.id, EventBlockGeometry::Grip::body, {100, 50});
    drag.moveTo({150, 50});
    // Feedback during the drag is the raw distance, 150 - 100 = 50 points; the grid is not applied
    // yet.
    EXPECT_EQ(drag.feedback().move, 50);
    // The release point decides, not the last move: 204 - 100 = 104 points are the 1.3 s above.
    // Snapped to 1.5 s, they take the event from 1 to 2.5 s, in a single undo step.
    drag.finish({204, 50}, *model);
    EXPECT_DOUBLE_EQ(model->document().choreography().events.first().startTime, 2.5);
    EXPECT_EQ(model->document().history().undoCount(), 1);
}
