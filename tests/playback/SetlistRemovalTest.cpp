/*
 * Checks what list edits do to songs that are armed or playing, and that a song can be started by
 * its id. Arming a song prepares a snapshot for the fast path, so removing the song or changing
 * its note has to reach that snapshot as well as the list. What removeSongs returns, an index and
 * a song for each removal, is what reinsertSong takes to undo it. Playback runs independently of
 * the rows, so a song can go on playing after its row is gone.
 */
#include "PlaybackFixture.h"

#include <QSignalSpy>

namespace {

using SetlistRemovalTest = PlaybackFixture;

// Needs no media file, for tests where only the name, note and id matter.
Song generatorSong(const QString& name, int note) {
    Song song;
    song.name = name;
    song.note = note;
    song.generatorType = GeneratorType::plasma;
    return song;
}

QString namesOf(const QList<Song>& songs) {
    QString names;
    for (const Song& song : songs)
        names += song.name;
    return names;
}

} // namespace

TEST_F(SetlistRemovalTest, RemovingTheArmedSongDisarmsItSoItsNoteNoLongerStartsIt) {
    const Song armed = addClip(60, QStringLiteral("A"));
    const Song other = addClip(61, QStringLiteral("B"));
    model().arming().armSong(armed.id);
    // The preroll must be finished before the removal, or there would be no prepared start to take
    // away and the checks below would pass for nothing.
    ASSERT_TRUE(waitForPrerolled());

    const auto removed = model().editor().removeSongs({armed.id, other.id});

    // Going through the result from last to first puts each song back at an index that is valid by
    // then: A at 0, then B at 1.
    ASSERT_EQ(removed.size(), 2); // highest position first
    EXPECT_EQ(removed.at(0).index, 1);
    EXPECT_EQ(removed.at(0).song.id, other.id);
    EXPECT_EQ(removed.at(1).index, 0);
    EXPECT_TRUE(model().setlist().songs().isEmpty());
    EXPECT_FALSE(model().arming().armedMappingID());
    // If the snapshot outlived the row, note 60 would still start the removed song.
    EXPECT_FALSE(model().fastPath().snapshot());
    EXPECT_FALSE(model().firePrerolledFastPath(60));
}

TEST_F(SetlistRemovalTest, APlayingSongPlaysOnWithoutItsRowAndComesBackPlaying) {
    const Song song = addClip(60, QStringLiteral("A"));
    play(60);
    ASSERT_TRUE(model().state().isPlaying());

    const auto removed = model().editor().removeSongs({song.id});
    ASSERT_EQ(removed.size(), 1);
    EXPECT_TRUE(model().state().isPlaying());
    play(60); // its note starts nothing now
    EXPECT_TRUE(model().eventLog().logHistory().first().isError);

    EXPECT_TRUE(model().editor().reinsertSong(5, removed.first().song)); // clamped to the end
    EXPECT_EQ(model().setlist().songs().size(), 1);
    // The state comes from what is playing now, not from the copy; the last part of the test shows
    // the opposite case.
    EXPECT_EQ(state(song.id), ClipState::playing);
    EXPECT_FALSE(model().editor().reinsertSong(0, removed.first().song)); // already there
    EXPECT_EQ(model().setlist().songs().size(), 1);

    model().stopPlayback();
    // The stop is only complete once the pending task has run.
    runPendingTask();
    ASSERT_FALSE(model().state().isPlaying());
    Song stale = removed.first().song; // a copy that still says "playing"
    // The row has to go first, since reinsertSong refuses an id that is already in the list.
    model().editor().removeSongs({song.id});
    ASSERT_EQ(stale.state, ClipState::playing);
    EXPECT_TRUE(model().editor().reinsertSong(0, stale));
    EXPECT_EQ(state(song.id), ClipState::idle);
}

TEST_F(SetlistRemovalTest, PreviewByIdPlaysTheSongEvenWhenAnEarlierOneHasItsNote) {
    // Both songs have note 60, so a lookup by note would find A; only the id leads to B.
    model().setlist().setSongs(
        {generatorSong(QStringLiteral("A"), 60), generatorSong(QStringLiteral("B"), 60)});
    const QUuid second = model().setlist().songs().at(1).id;
    playSong(second);
    ASSERT_TRUE(model().state().currentSong());
    EXPECT_EQ(model().state().currentSong()->id, second);

    playSong(QUuid::createUuid()); // no such song: nothing changes
    EXPECT_EQ(model().state().currentSong()->id, second);
}

// The listed songs share out the places they already hold, in the listed order, and the others
// keep theirs. For "XDA" X is skipped, D and A hold places 0 and 3, and so ABCD becomes DBCA.
TEST_F(SetlistRemovalTest, ReorderPutsBackOnlyTheOrderOfTheListedSongs) {
    struct Case {
        const char* name;
        const char* listed; // the order to put back, by name
        const char* expected;
    };
    const QList<Case> cases{
        {"the whole list", "DCBA", "DCBA"},
        {"songs added since stay where they are", "BA", "BACD"},
        {"songs gone since are passed over", "XDA", "DBCA"},
        {"nothing listed", "", "ABCD"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QList<Song> songs;
        for (const char* name : {"A", "B", "C", "D"})
            songs.append(generatorSong(QLatin1String(name), 0));
        model().setlist().setSongs(songs);
        model().editor().renameSong(songs.at(0).id, QStringLiteral("A")); // fields kept as they are
        QList<QUuid> order;
        for (const QChar c : QString::fromLatin1(row.listed)) {
            const auto found = std::find_if(songs.cbegin(), songs.cend(),
                                            [&](const Song& song) { return song.name == c; });
            // A letter that names none of the songs gets a fresh id, which stands for a song that
            // is gone.
            order.append(found == songs.cend() ? QUuid::createUuid() : found->id);
        }
        // Created after setSongs, so it counts the reorder alone: one signal per call, even when
        // the order stays the same.
        QSignalSpy reordered(&model().setlist(), &Setlist::songsReordered);
        model().setlist().reorder(order);
        EXPECT_EQ(namesOf(model().setlist().songs()), QLatin1String(row.expected));
        EXPECT_EQ(reordered.count(), 1);
    }
}

TEST_F(SetlistRemovalTest, ANewNoteOfTheArmedSongStartsItFromTheFastPath) {
    const Song song = addClip(60);
    model().arming().armSong(song.id);
    ASSERT_TRUE(waitForPrerolled());

    model().editor().setNote(song.id, 72);
    EXPECT_EQ(model().setlist().songs().first().note, 72);
    EXPECT_EQ(model().fastPath().snapshot()->note, 72);
    // The old note is tried first, while the song is still waiting, because the next call starts
    // it.
    EXPECT_FALSE(model().firePrerolledFastPath(60));
    EXPECT_TRUE(model().firePrerolledFastPath(72));
}
