/*
 * Drives a complete editor, opened by the fixture, through preview, media analysis, saving and
 * reverting. Preview tests tick the transport by hand and read effect values back. Analysis tests
 * write real clips to disk and wait, because length, thumbnails, waveform and tempo arrive some
 * time after opening. Saving tests go through the setlist, where the edited song is looked up by
 * its id, so a song that was never appended cannot be saved. The undo count and the dirty flags
 * serve throughout to tell user edits from changes the editor makes by itself.
 */
#include "../EditorFixture.h"

#include "audio/WaveformProvider.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Setlist.h"
#include "render/VideoEffect.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/preview/EditorPreview.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"
#include "triggers/ChoreographyEngine.h"

#include <QSignalSpy>

namespace {

using EditorPreviewing = EditorFixture;
using EditorSaving = EditorFixture;
using EditorAnalysis = EditorFixture;

// An invert event over the first 10 s with its intensity flat at `level`.
Choreography invertAt(float level) {
    // Both keyframes carry the same level, so any playhead inside the event reads exactly that
    // value and the tests need no interpolation.
    return choreographyOf({makeEvent(
        QStringLiteral("invert"), 0, 10,
        {ParameterCurve{QStringLiteral("invert.intensity"), {{0, level}, {1, level}}}})});
}

// The looked-up effect is dereferenced unchecked, so the manager passed in must contain an invert
// effect. Its intensity is parameter 0.
float invertIntensity(const EffectManager& effects) {
    return effects.effectWithID(QStringLiteral("invert"))->parameterValue(0);
}

// An empty `stored` means the key is absent before the editor opens; `storedAfter` shows whether
// opening wrote to the store.
struct VolumeCase {
    std::optional<double> stored;
    double volume;
    std::optional<double> storedAfter;
};

TEST_F(EditorPreviewing, TakesTheStoredVolumeWithinItsRange) {
    // Out-of-range values are clamped and written back: 1.5 becomes 1 both in the transport and in
    // the store. An absent value gives the default 0.7 but leaves the key absent, so a default is
    // not mistaken for a choice of the user.
    const std::vector<VolumeCase> cases{
        {1.5, 1, 1},
        {-0.2, 0, 0},
        {0.3, 0.3, 0.3},
        {std::nullopt, 0.7, std::nullopt},
    };
    for (const VolumeCase& c : cases) {
        // All cases share one store, so the key has to be removed explicitly; otherwise the last
        // case would find the 0.3 of the case before it.
        if (c.stored)
            defaults.store.setDouble(PreviewTransport::previewVolumeKey, *c.stored);
        else
            defaults.store.remove(PreviewTransport::previewVolumeKey);
        const auto editor = openGenerator();
        EXPECT_EQ(editor->transport().previewVolume(), c.volume);
        EXPECT_EQ(defaults.store.doubleValue(PreviewTransport::previewVolumeKey), c.storedAfter);
    }
    // The setter clamps as well: 2 is stored as 1. The last case removed the key, so the value
    // read here can come only from this call.
    const auto editor = openGenerator();
    editor->transport().setPreviewVolume(2);
    EXPECT_EQ(defaults.store.doubleValue(PreviewTransport::previewVolumeKey), 1);
}

TEST_F(EditorPreviewing, AGeneratorSongStepsAThirtiethAndLoopsAtTheEnd) {
    const auto editor = openGenerator();
    editor->transport().startPreview();
    EXPECT_TRUE(editor->transport().isPlaying());
    // A generator song has no player to supply the time, so the tick itself advances the playhead
    // by 1/30 s.
    editor->transport().previewTick();
    EXPECT_DOUBLE_EQ(editor->transport().playheadPosition(), 1.0 / 30);
    // 59.99 + 1/30 is about 60.02, past the 60 s length. The playhead restarts at exactly 0; the
    // excess of 0.02 s is not carried over.
    editor->transport().setPlayheadPosition(59.99);
    editor->transport().previewTick();
    EXPECT_EQ(editor->transport().playheadPosition(), 0);
    // Without events the engine stays idle while the playhead moves.
    EXPECT_FALSE(editor->transport().preview().engine()->isActive());
    editor->transport().stopPreview();
    EXPECT_FALSE(editor->transport().isPlaying());
}

TEST_F(EditorPreviewing, PlaysTheChoreographyIntoItsOwnEffectsOnly) {
    // Two managers are compared: the editor's own preview and the fixture's `effects`, which
    // stands for the application. The application's value is taken first so that any leak from the
    // preview shows at the end.
    const auto editor = open(generatorSong(invertAt(0.3f)));
    EffectManager& preview = *editor->transport().previewEffectManager();
    const float applicationBefore = invertIntensity(effects);

    editor->transport().setPlayheadPosition(5);
    editor->transport().seek(5); // paused: the state at that time at once
    EXPECT_FLOAT_EQ(invertIntensity(preview), 0.3f);
    EXPECT_TRUE(preview.effectWithID(QStringLiteral("invert"))->isOn());

    editor->transport().startPreview();
    editor->document().setChoreography(invertAt(0.6f)); // an edit while playing restarts the engine
    // The new level differs from the 0.3 before it, so reading 0.6 after one tick proves that the
    // running engine no longer plays the old choreography.
    editor->transport().previewTick();
    EXPECT_FLOAT_EQ(invertIntensity(preview), 0.6f);

    // Stopping must switch the preview's effect off although the playhead still lies inside the
    // event.
    editor->transport().stopPreview();
    EXPECT_FALSE(preview.effectWithID(QStringLiteral("invert"))->isOn());
    EXPECT_EQ(invertIntensity(effects), applicationBefore);
    EXPECT_FALSE(effects.effectWithID(QStringLiteral("invert"))->isOn());
}

TEST_F(EditorPreviewing, TeardownReleasesThePreviewAndMayRunTwice) {
    const auto editor = openGenerator();
    editor->transport().startPreview();
    // Teardown during playback has to stop the transport and drop both the texture source and the
    // engine. A second call must cope with them being gone, and a later start is refused instead
    // of reviving a dismantled preview.
    editor->teardown();
    EXPECT_FALSE(editor->transport().isPlaying());
    EXPECT_FALSE(editor->transport().previewTextureSource());
    EXPECT_FALSE(editor->transport().preview().engine());
    editor->teardown();
    editor->transport().startPreview();
    EXPECT_FALSE(editor->transport().isPlaying());
}

// A video song of the clip.
Song videoSong(const QString& path) {
    // Only the name and the address are set; the length must come from the file itself.
    Song song;
    song.name = QStringLiteral("Clip");
    song.url = QUrl::fromLocalFile(path);
    return song;
}

TEST_F(EditorAnalysis, AVideoSongReadsItsLengthThenThumbnailsAndWaveformAndPlaysFromThePlayhead) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(2.5).tone());
    const auto editor = open(videoSong(clip));
    // 60 is the length held until the real one has been read, so a different value signals that
    // reading is done. The clip must therefore not last 60 s itself.
    ASSERT_TRUE(waitUntil([&] { return editor->media().songDuration() != 60; }));
    EXPECT_NEAR(editor->media().songDuration(), 2.5, 0.1);
    // Waveform and thumbnails are separate results, so the wait covers both before either is
    // examined.
    ASSERT_TRUE(waitUntil([&] {
        return editor->media().waveformProvider().rawSamples() &&
               !editor->media().thumbnailProvider().isLoading();
    }));
    EXPECT_FALSE(editor->media().waveformProvider().samples().empty());
    // One frame for every two seconds begun: 2.5 / 2 = 1.25, rounded up to 2.
    EXPECT_EQ(editor->media().thumbnailProvider().thumbnails().size(), 2);
    // Less than three seconds of sound is too short for a tempo.
    ASSERT_TRUE(waitUntil([&] { return editor->media().beatDetectionConfidence().has_value(); }));
    // A confidence of 0 means that detection ran and found nothing, while an empty one means that
    // there is no result yet. That is why the wait above asks for a value and not for a tempo.
    EXPECT_EQ(editor->media().beatDetectionConfidence(), 0);
    EXPECT_EQ(editor->tempo().bpm(), std::nullopt);

    ASSERT_TRUE(editor->transport().preview().player());
    // Starting at 2 s tells a start from the playhead apart from one at the beginning. The check
    // allows 0.1 s for an inexact seek, and the clip still has half a second left to play.
    editor->transport().setPlayheadPosition(2);
    editor->transport().startPreview();
    ASSERT_TRUE(waitUntil([&] { return editor->transport().preview().player()->rate() > 0; }));
    EXPECT_GE(editor->transport().preview().player()->currentTime(), 1.9);
    editor->transport().stopPreview();
}

TEST_F(EditorAnalysis, AnUnreadableVideoKeepsSixtySecondsWithoutMedia) {
    ClipMaker clips;
    const QString path = clips.path(QStringLiteral("broken.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    // Closing flushes the bytes to disk before the editor opens the same path.
    file.close();
    const auto editor = open(videoSong(path));
    // The predicate never holds, so this waits out the full time and gives a failing load the
    // chance to finish. The result is ignored on purpose.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(editor->media().songDuration(), 60);
    EXPECT_FALSE(editor->media().waveformProvider().isLoading());
    EXPECT_FALSE(editor->media().thumbnailProvider().isLoading());
}

TEST_F(EditorAnalysis, DetectsTheTempoOfAClickTrackByItself) {
    ClipMaker clips;
    // A 1 kHz burst of 10 ms at the start of every half second: 60 / 0.5 gives 120 beats per
    // minute.
    const QString clip = clips.make(ClipMaker::Spec().seconds(8).sound(
        QStringLiteral("aevalsrc='if(lt(mod(t,0.5),0.01),sin(2*PI*1000*t),0)':s=44100")));
    const auto editor = open(videoSong(clip));
    // Nothing here asks for detection; opening the song is enough to start it.
    ASSERT_TRUE(waitUntil([&] { return editor->tempo().bpm().has_value(); }));
    EXPECT_EQ(editor->tempo().bpm(), 120);
    EXPECT_TRUE(editor->tempo().isSnapToGrid());
    EXPECT_EQ(editor->tempo().gridMode(), GridMode::beats);
    EXPECT_FALSE(editor->document().isChoreographyDirty()) << "a detected tempo is not an edit";
    EXPECT_EQ(editor->document().history().undoCount(), 0);
}

// `isAutomatic` separates detection started by the editor from one the user asked for. `snaps`
// also decides the expected grid: beats when true, time when false.
struct TempoCase {
    const char* name;
    std::optional<BeatDetectionResult> result;
    bool isAutomatic;
    std::optional<double> bpm;
    double confidence;
    bool snaps;
};

TEST_F(EditorAnalysis, AdoptsADetectedTempoByItsConfidence) {
    // The pair 0.41 and 0.4 pins the snapping limit: 0.4 itself is not enough. Without snapping, a
    // doubtful tempo is still taken if the user asked for it. The confidence is kept even when the
    // tempo is rejected, and is 0 when there was no result.
    const std::vector<TempoCase> cases{
        {"confident: snapping on the beats grid", BeatDetectionResult{128, 0.41}, true, 128, 0.41,
         true},
        {"asked for, doubtful: taken without snapping", BeatDetectionResult{128, 0.4}, false, 128,
         0.4, false},
        {"by itself, doubtful: not taken", BeatDetectionResult{128, 0.3}, true, std::nullopt, 0.3,
         false},
        {"nothing found", std::nullopt, false, std::nullopt, 0, false},
    };
    for (const TempoCase& c : cases) {
        // A new editor for each case, since a tempo adopted earlier would hide that the next one
        // was rejected.
        const auto editor = openGenerator();
        editor->media().adoptDetectedTempo(c.result, c.isAutomatic);
        EXPECT_EQ(editor->tempo().bpm(), c.bpm) << c.name;
        EXPECT_EQ(editor->media().beatDetectionConfidence(), c.confidence) << c.name;
        EXPECT_EQ(editor->tempo().isSnapToGrid(), c.snaps) << c.name;
        EXPECT_EQ(editor->tempo().gridMode(), c.snaps ? GridMode::beats : GridMode::time) << c.name;
        EXPECT_FALSE(editor->media().isDetectingBPM()) << c.name;
    }
}

TEST(EditorWaveformResolution, IsOneBucketPerTwoPointsAndAtLeastOneHundred) {
    // Half the product of the two arguments: 80 × 60 / 2 = 2400. 1 × 100 / 2 = 50 is raised to
    // 100. The last case is capped at the sample count of a day at 44100 Hz, 3,810,240,000, which
    // exceeds a signed 32-bit integer and so needs the qint64.
    EXPECT_EQ(MediaAnalysis::waveformBucketCount(80, 60), 2400);
    EXPECT_EQ(MediaAnalysis::waveformBucketCount(1, 100), 100);
    EXPECT_EQ(MediaAnalysis::waveformBucketCount(400, 600), 120000);
    EXPECT_EQ(MediaAnalysis::waveformBucketCount(400, 1e12), qint64(24 * 3600) * 44100);
}

TEST_F(EditorSaving, WritesTheFiveFieldsIntoTheSongAndClosesOnce) {
    Song song = generatorSong();
    // The editor works on its own song, while the setlist holds the entry with the same id that
    // saving must find and change.
    videoModel.setlist().append(song);
    const auto editor = open(song);
    int completions = 0;
    editor->setOnSaveComplete([&] { ++completions; });
    editor->editing().addEvent(QStringLiteral("invert"));
    editor->tempo().setBpm(128);
    editor->tempo().setBeatsPerBar(3);
    editor->midiSettings().setEditName(QStringLiteral("Renamed"));
    editor->midiSettings().setEditNote(61);
    editor->midiSettings().setEditStopNote(62);
    editor->midiSettings().setEditIsLooping(true);
    // Attached after the edits, so the count covers the signals of the save alone.
    QSignalSpy changes(&videoModel.setlist(), &Setlist::songChanged);

    editor->save();
    const Song* saved = videoModel.setlist().song(song.id);
    ASSERT_TRUE(saved->choreography);
    EXPECT_EQ(saved->choreography->events.size(), 1);
    EXPECT_EQ(saved->choreography->bpm, 128);
    EXPECT_EQ(saved->choreography->beatsPerBar, 3);
    EXPECT_EQ(saved->name, QStringLiteral("Renamed"));
    EXPECT_EQ(saved->note, 61);
    EXPECT_EQ(saved->stopNote, 62);
    EXPECT_TRUE(saved->isLooping);
    // One signal per field: choreography, name, note, stop note and looping. Tempo and bar travel
    // inside the choreography and add none.
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(completions, 1);
    // The three steps are the added event, the tempo and the beats per bar. The MIDI settings
    // record no undo step, and saving keeps the history, so edits can still be undone afterwards.
    EXPECT_EQ(editor->document().history().undoCount(), 3);
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(EditorSaving, AnEmptyChoreographyIsStoredToo) {
    Song song = generatorSong();
    videoModel.setlist().append(song);
    const auto editor = open(song);
    // Saved without any edit: the stored optional must hold a choreography even though it has no
    // events.
    editor->save();
    ASSERT_TRUE(videoModel.setlist().song(song.id)->choreography);
}

TEST_F(EditorSaving, DoesNothingOnceTheSongIsGone) {
    const auto editor = openGenerator(); // not in the setlist
    int completions = 0;
    editor->setOnSaveComplete([&] { ++completions; });
    editor->editing().addEvent(QStringLiteral("invert"));
    // The lookup by id fails, so the save must not report completion. The dirty flag and the undo
    // step stay, which keeps the unsaved event from passing as stored.
    editor->save();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(editor->document().isChoreographyDirty());
    EXPECT_EQ(editor->document().history().undoCount(), 1);
}

TEST_F(EditorSaving, RevertReturnsToTheSongAsOpenedAndCanBeUndone) {
    const auto editor = open(generatorSong(tempo(100)));
    // At 0.9 the tempo is adopted for certain, so the 100 expected after the revert shows that a
    // detected tempo is replaced as well.
    editor->media().adoptDetectedTempo(BeatDetectionResult{128, 0.9}, false);
    editor->editing().addEvent(QStringLiteral("invert"));
    editor->midiSettings().setEditName(QStringLiteral("Other"));
    editor->selection().setSelectedCurveID(QStringLiteral("invert.intensity"));
    editor->revert();
    EXPECT_TRUE(editor->document().choreography().events.isEmpty());
    EXPECT_EQ(editor->tempo().bpm(), 100);
    EXPECT_EQ(editor->midiSettings().editName(), QStringLiteral("Plasma Song"));
    EXPECT_FALSE(editor->selection().selectedEventID());
    // The selected curve belonged to an event that the revert removes, so the selection has to go
    // with it.
    EXPECT_FALSE(editor->selection().selectedCurveID());
    EXPECT_FALSE(editor->hasUnsavedChanges());
    // Reverting is itself an undoable step: a single undo brings the added event back and makes
    // the choreography dirty again.
    editor->document().undo();
    EXPECT_EQ(editor->document().choreography().events.size(), 1);
    EXPECT_TRUE(editor->document().isChoreographyDirty());
}

} // namespace
