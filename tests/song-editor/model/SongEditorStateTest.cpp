/*
 * Checks the state an editor shows right after opening and how its parts change it: tempo, tabs,
 * track layout, time labels and metadata. Most tests open a generator song, which needs no media,
 * so results can be read at once without waiting. Values corrected while opening must not count as
 * edits, whereas later changes are compared with the song as it was opened.
 */
#include "../EditorFixture.h"

#include "audio/WaveformProvider.h"
#include "song-editor/model/EditorTime.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "support/NotificationCounter.h"

namespace {

using SongEditorState = EditorFixture;

// `bpm` is the stored value as reported, while `hasBPM` says whether it is usable. The two differ
// for a stored tempo of 0.
struct OpeningCase {
    const char* name;
    std::optional<Choreography> choreography;
    bool opensOnChoreographyTab;
    std::optional<double> bpm;
    int beatsPerBar;
    bool hasBPM;
    SongDetailTab tab;
};

// A tempo of 0 is passed on as 0 but counts as none, and a bar of 0 beats is read as 4. The tab
// follows the flag given on opening, whatever the choreography holds.
TEST_F(SongEditorState, OpensFromTheSongWithoutAnEdit) {
    const std::vector<OpeningCase> cases{
        {"no choreography: empty, 4 beats, no tempo", std::nullopt, true, std::nullopt, 4, false,
         SongDetailTab::choreography},
        {"tempo 120 in 3", tempo(120, 3), false, 120, 3, true, SongDetailTab::midiPlayback},
        {"tempo 0 is no tempo", tempo(0, 4), true, 0, 4, false, SongDetailTab::choreography},
        {"a bar of no beats has 4", tempo(std::nullopt, 0), true, std::nullopt, 4, false,
         SongDetailTab::choreography},
    };
    for (const OpeningCase& c : cases) {
        const auto editor = open(generatorSong(c.choreography), c.opensOnChoreographyTab);
        EXPECT_EQ(editor->tempo().bpm(), c.bpm) << c.name;
        EXPECT_EQ(editor->tempo().beatsPerBar(), c.beatsPerBar) << c.name;
        EXPECT_EQ(editor->tempo().hasBPM(), c.hasBPM) << c.name;
        EXPECT_EQ(editor->selectedTab(), c.tab) << c.name;
        EXPECT_TRUE(editor->document().choreography().events.isEmpty()) << c.name;
        // Replacing 0 beats by 4 is a correction made on reading; if it marked the document dirty,
        // merely opening such a song would ask for a save.
        EXPECT_FALSE(editor->document().isChoreographyDirty()) << c.name;
        EXPECT_FALSE(editor->hasUnsavedChanges()) << c.name;
        EXPECT_EQ(editor->document().history().undoCount(), 0) << c.name;
    }
}

TEST_F(SongEditorState, AGeneratorSongKeepsSixtySecondsAndReadsNoMedia) {
    // Without a file to measure, the length stays at its initial 60 s and neither provider starts
    // loading, yet the preview still has a texture to show.
    const auto editor = openGenerator();
    EXPECT_EQ(editor->media().songDuration(), 60);
    EXPECT_EQ(editor->song().songFilename, QStringLiteral("Plasma"));
    EXPECT_FALSE(editor->media().waveformProvider().isLoading());
    EXPECT_FALSE(editor->media().thumbnailProvider().isLoading());
    EXPECT_TRUE(editor->transport().previewTextureSource());
}

TEST_F(SongEditorState, LaysOutOneRowPerEffectUnderItsCategory) {
    const auto editor = open(generatorSong(choreographyOf(
        {makeEvent(QStringLiteral("rgbSplit")), makeEvent(QStringLiteral("invert")),
         makeEvent(QStringLiteral("invert")), makeEvent(QStringLiteral("notAnEffect"))})));
    // The two invert events share one row, and the unknown effect gets neither row nor category.
    // Color comes before distortion although the rgbSplit event is first in the list, so the order
    // is not that of the events.
    const QList<TrackGroup> layout = editor->tracks().activeTrackLayout();
    ASSERT_EQ(layout.size(), 2);
    EXPECT_EQ(layout[0].category, EffectCategory(EffectCategory::color));
    EXPECT_EQ(layout[0].effectIDs, QStringList{QStringLiteral("invert")});
    EXPECT_EQ(layout[1].category, EffectCategory(EffectCategory::distortion));
    EXPECT_EQ(layout[1].effectIDs, QStringList{QStringLiteral("rgbSplit")});
    // The uncategorised event stays and lies below every row.
    EXPECT_EQ(editor->document().choreography().events.size(), 4);
    // Two groups, each a header of 24 and a row of 44: 136, the height of everything laid out. An
    // effect without a row is thus placed after the last one.
    EXPECT_EQ(editor->tracks().trackYOffset(QStringLiteral("notAnEffect")), 24 + 44 + 24 + 44);
}

TEST_F(SongEditorState, TrackHeightsFollowTheExpandedRows) {
    const auto empty = openGenerator();
    // With no rows at all the height is still 80, the minimum.
    EXPECT_EQ(empty->tracks().totalTrackHeight(), 80);

    const auto editor = open(generatorSong(choreographyOf(
        {makeEvent(QStringLiteral("invert")), makeEvent(QStringLiteral("hueShift"))})));
    EXPECT_EQ(editor->tracks().trackYOffset(QStringLiteral("invert")), 24);
    // Both effects share a category and so one header: 24 + 44 = 68.
    EXPECT_EQ(editor->tracks().trackYOffset(QStringLiteral("hueShift")), 68);
    EXPECT_EQ(editor->tracks().totalTrackHeight(), 24 + 44 + 44);
    // An expanded row is 120 high instead of 44, so the row after it moves from 68 to 24 + 120 =
    // 144. Toggling again restores the old offset.
    editor->tracks().toggleTrackExpanded(QStringLiteral("invert"));
    EXPECT_EQ(editor->tracks().trackYOffset(QStringLiteral("hueShift")), 144);
    EXPECT_EQ(editor->tracks().totalTrackHeight(), 24 + 120 + 44);
    editor->tracks().toggleTrackExpanded(QStringLiteral("invert"));
    EXPECT_EQ(editor->tracks().trackYOffset(QStringLiteral("hueShift")), 68);

    const auto single = open(generatorSong(choreographyOf({makeEvent(QStringLiteral("invert"))})));
    EXPECT_EQ(single->tracks().totalTrackHeight(), 80); // 68, raised
}

// Tenths are cut off, not rounded: 65.25 gives 05.2. Minutes run past 59 because there is no hour
// field: 3725 s is 62 min 5 s. Infinity and NaN read as zero, while a finite 1e19, too large for a
// 64-bit integer, gives dashes.
TEST(EditorTime, FormatsMinutesSecondsAndTenths) {
    const std::vector<std::pair<double, const char*>> cases{
        {0, "00:00.0"},
        {65.25, "01:05.2"},
        {3725, "62:05.0"},
        {2.3, "00:02.2"}, // 2.3 lies just below itself in binary
        {std::numeric_limits<double>::infinity(), "00:00.0"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00.0"},
        {1e19, "--:--.-"},
    };
    for (const auto& [seconds, label] : cases)
        EXPECT_EQ(formatEditorTime(seconds), QString::fromUtf8(label)) << seconds;
}

TEST_F(SongEditorState, MetadataChangesCompareWithTheSongAsOpened) {
    const auto editor = openGenerator();
    editor->midiSettings().setEditName(QStringLiteral("Other"));
    EXPECT_TRUE(editor->midiSettings().hasMetadataChanges());
    EXPECT_TRUE(editor->hasUnsavedChanges());
    // Typing the opening name again clears the change, so the state is a comparison of values and
    // not a flag that stays set.
    editor->midiSettings().setEditName(QStringLiteral("Plasma Song"));
    EXPECT_FALSE(editor->midiSettings().hasMetadataChanges());

    EXPECT_FALSE(editor->midiSettings().isStopNoteSameAsTrigger());
    // 60 is the trigger note of this song, so the stop note now equals it. That is reported but
    // not refused, and it counts as a change.
    editor->midiSettings().setEditStopNote(60);
    EXPECT_TRUE(editor->midiSettings().isStopNoteSameAsTrigger());
    EXPECT_TRUE(editor->midiSettings().hasMetadataChanges());
}

TEST_F(SongEditorState, TempoControlsStayInTheirRange) {
    const auto editor = openGenerator();
    // Too high a tempo is limited to 999, but 0 removes the tempo instead of being raised to a
    // minimum.
    editor->tempo().setBpm(1e9);
    EXPECT_EQ(editor->tempo().bpm(), 999);
    editor->tempo().setBpm(0);
    EXPECT_EQ(editor->tempo().bpm(), std::nullopt);
    // Set by hand, 0 beats become 1, unlike a stored 0, which opens as 4.
    editor->tempo().setBeatsPerBar(0);
    EXPECT_EQ(editor->tempo().beatsPerBar(), 1);
}

TEST_F(SongEditorState, ASettingNotifiesAlsoWhenUnchanged) {
    const auto editor = openGenerator();
    // The counter listens to the editor and all the listed parts, so a count of 1 means that the
    // zoom level notifies once and no other part repeats it.
    NotificationCounter counter({editor.get(), &editor->midiSettings(), &editor->document(),
                                 &editor->selection(), &editor->tempo(), &editor->viewport(),
                                 &editor->tracks(), &editor->media(), &editor->transport()});
    editor->viewport().setZoomLevel(editor->viewport().zoomLevel());
    EXPECT_EQ(counter.count(), 1);
}

} // namespace
