/*
 * Drives the setlist editor through the fixture's model: adding songs, moving them, changing what
 * a song plays, toggling its loop and renaming it. A test calls the editor and then reads the
 * outcome back from the setlist, the bookmark store and the event log. The calls within a test
 * build on each other, because a new song's name depends on how many songs the list holds, and
 * whether a path bookmark survives depends on which other songs use the file. Where a test needs a
 * song in a state that adding does not give it, it edits a copy and puts that back with setSongs.
 */
#include "ModelFixture.h"
#include "ModelNotifications.h"
#include "platform/Bookmark.h"
#include "platform/JsonReader.h"
#include "support/LogCapture.h"

#include <QSignalSpy>

namespace {

class SetlistEditingTest : public ModelFixture {
protected:
    // Reads the list afresh on each call, in list order, so one comparison covers the number of
    // songs, their names and their positions.
    QList<QString> names() {
        QList<QString> result;
        for (const Song& song : model().setlist().songs())
            result.append(song.name);
        return result;
    }
};

TEST_F(SetlistEditingTest, AddersNameByCountAndFillTheFieldsOfTheirKind) {
    // The file is called "Opening Act" while the song is expected to be "Track 01": the name comes
    // from the position, not from the file.
    const QUrl clip = makeFile(QStringLiteral("Opening Act.mp4"));
    // Counting starts before the first add, so the four adds must give exactly one notification
    // each. Storing the video's bookmark must not cause a second one.
    const auto changes = countNotifications(model());
    model().editor().addVideoSongs(clip, 60, true);
    model().editor().addGeneratorSong(GeneratorType::feedbackLoop, 61, false);
    model().editor().addCustomGeneratorSong(QStringLiteral("warp drive"), 62, true);
    model().editor().addISFSong(QStringLiteral("Tunnel #2?"), 63, false);
    EXPECT_EQ(changes->count(), 4);

    EXPECT_EQ(names(), (QList<QString>{"Track 01", "Track 02", "Track 03", "Track 04"}));
    EXPECT_EQ(song(0).url, clip);
    EXPECT_EQ(song(0).note, 60);
    EXPECT_TRUE(song(0).isLooping);
    EXPECT_TRUE(song(0).bookmarkData);
    EXPECT_FALSE(song(0).isGeneratorSong());

    EXPECT_EQ(song(1).url.toString(), QStringLiteral("corvanel://generator/feedbackLoop"));
    EXPECT_EQ(song(1).generatorType, GeneratorType::feedbackLoop);
    // Compared fully encoded, since the default string form of a QUrl may show an escaped space as
    // a plain one and so hide whether it was escaped.
    EXPECT_EQ(song(2).url.toString(QUrl::FullyEncoded),
              QStringLiteral("corvanel://generator/custom/warp%20drive"));
    EXPECT_EQ(song(2).customGeneratorKernelName, QStringLiteral("warp drive"));
    // The escapes matter here: a bare # would start the URL's fragment and a bare ? its query, and
    // the shader name would be cut short in the path.
    EXPECT_EQ(song(3).url.toString(QUrl::FullyEncoded),
              QStringLiteral("corvanel://generator/isf/Tunnel%20%232%3F"));
    EXPECT_EQ(song(3).isfShaderName, QStringLiteral("Tunnel #2?"));
    // Starts at 1 because song 0 is the video, which does have a bookmark.
    for (qsizetype i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(song(i).bookmarkData);
        EXPECT_EQ(song(i).state, ClipState::idle);
        EXPECT_FALSE(song(i).choreography || song(i).effectState || song(i).stopNote);
        // Exactly one generator field.
        EXPECT_EQ(int(song(i).generatorType.has_value()) +
                      int(song(i).customGeneratorKernelName.has_value()) +
                      int(song(i).isfShaderName.has_value()),
                  1);
        // The placeholder survives the project file.
        EXPECT_EQ(Song::fromJson(JsonReader(song(i).toJson())).url, song(i).url);
    }

    // The number is the count plus one, not a running counter.
    model().setlist().setSongs(model().setlist().songs().mid(1));
    // Dropping the first song leaves Tracks 02 to 04, so the new one is number 3 + 1 = 4. The list
    // then holds two songs named "Track 04": names need not be unique, and only the id tells songs
    // apart.
    model().editor().addGeneratorSong(GeneratorType::plasma, 0, false);
    EXPECT_EQ(model().setlist().songs().last().name, QStringLiteral("Track 04"));
}

// Two digits are the least width, not a fixed one: index 8 gives 9, padded to "09", and index 99
// gives 100, which is neither padded nor cut.
TEST_F(SetlistEditingTest, TheHundredthSongHasThreeDigits) {
    for (int i = 0; i < 100; ++i)
        model().editor().addGeneratorSong(GeneratorType::voronoi, i, false);
    EXPECT_EQ(song(8).name, QStringLiteral("Track 09"));
    EXPECT_EQ(song(99).name, QStringLiteral("Track 100"));
}

TEST_F(SetlistEditingTest, AnAddedVideoIsBookmarkedUnderBothKeysOrLoggedWhenItCannotBe) {
    // Set up before the first add, so the single message expected further down also shows that the
    // successful add logged nothing.
    LogCapture log;
    const QUrl clip = makeFile(QStringLiteral("clip.mp4"));
    model().editor().addVideoSongs(clip, 1, false);
    // Opened on the fixture's defaults, the same storage the editor writes to, so it sees the
    // entries under the song's id and under the file's path.
    const VideoBookmarkStore store(defaults);
    EXPECT_EQ(store.songBookmark(song(0).id), song(0).bookmarkData);
    EXPECT_EQ(store.pathBookmark(clip.toLocalFile()), song(0).bookmarkData);

    // This file is never created, so no bookmark can be made. The song is added all the same, just
    // without bookmark data.
    model().editor().addVideoSongs(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.mov"))), 2,
                                   false);
    EXPECT_EQ(model().setlist().songs().size(), 2);
    EXPECT_FALSE(song(1).bookmarkData);
    EXPECT_EQ(log.messages(QStringLiteral("com.corvanel.app.playback")),
              QStringList{"Could not create bookmark for gone.mov — file may not be accessible "
                          "after restart"});
    // The failure goes to the application log alone; the model's event log gets no entry.
    EXPECT_TRUE(model().eventLog().logHistory().isEmpty());
}

TEST_F(SetlistEditingTest, NextFreeNoteIsTheLowestUnusedNote) {
    EXPECT_EQ(model().setlist().nextFreeNote(), 0);
    // With 0 to 5 taken the answer is 6. Adding 7 afterwards leaves the gap at 6, so the search
    // goes by the lowest gap and not by the highest note plus one.
    for (int note : {0, 1, 2, 3, 4, 5})
        model().editor().addGeneratorSong(GeneratorType::plasma, note, false);
    EXPECT_EQ(model().setlist().nextFreeNote(), 6);
    model().editor().addGeneratorSong(GeneratorType::plasma, 7, false);
    EXPECT_EQ(model().setlist().nextFreeNote(), 6);
    // Note 7 is added a second time here, which the editor accepts: two songs may share a note.
    for (int note = 6; note <= 127; ++note)
        model().editor().addGeneratorSong(GeneratorType::plasma, note, false);
    // With all of 0 to 127 taken the result stays at 127 instead of running on to 128. A caller
    // therefore cannot take the returned note as proof that it is free.
    EXPECT_EQ(model().setlist().nextFreeNote(), 127);
}

// A selected song moves only if the neighbour on that side exists and is not a selected song that
// is itself stuck. For {1, 2} up, B passes A (BACDE) and then C passes A (BCADE). For {3, 4} down,
// E is at the end and D is held up behind it, so nothing moves.
TEST_F(SetlistEditingTest, MovingShiftsSelectedSongsOnePlaceWithoutSwappingThemWithEachOther) {
    struct Case {
        const char* name;
        // Positions in the starting order ABCDE; the loop turns them into ids, which is what
        // moveSongs takes.
        QList<int> selected;
        int offset;
        QString order; // the songs "A" to "E" afterwards
    };
    const std::vector<Case> cases{
        {"first song up: nothing", {0}, -1, "ABCDE"},
        {"last song down: nothing", {4}, +1, "ABCDE"},
        {"two neighbours up keep their order", {1, 2}, -1, "BCADE"},
        {"first and third up: only the third moves", {0, 2}, -1, "ACBDE"},
        {"two neighbours down keep their order", {2, 3}, +1, "ABECD"},
        {"last two down: nothing", {3, 4}, +1, "ABCDE"},
        {"one down", {0}, +1, "BACDE"},
        {"an offset of two: nothing", {1}, 2, "ABCDE"},
        {"no ids: nothing", {}, -1, "ABCDE"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row builds its own songs, so no row starts from the order the one before it left
        // behind.
        QList<Song> songs;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            Song song;
            song.name = QLatin1String(name);
            songs.append(song);
        }
        model().setlist().setSongs(songs);
        QList<QUuid> ids{QUuid::createUuid()}; // an id no song has is ignored
        for (int index : row.selected)
            ids.append(songs.at(index).id);
        // Without this the last row would still pass the unknown id, and the empty list would go
        // untested.
        if (row.selected.isEmpty())
            ids.clear();
        model().editor().moveSongs(ids, row.offset);
        EXPECT_EQ(names().join(QString()), row.order);
    }
}

TEST_F(SetlistEditingTest, ChangingAVideoToAGeneratorForgetsItsBookmarksAndAccess) {
    const QUrl clip = makeFile(QStringLiteral("clip.mp4"));
    model().editor().addVideoSongs(clip, 60, true);
    // A new video has no stop note, choreography or effect state. They are filled in here so that
    // the checks at the end can tell kept fields from ones that were never set.
    Song edited = song(0);
    edited.stopNote = 61;
    edited.choreography = Choreography{};
    edited.effectState = EffectStateSnapshot{};
    model().setlist().setSongs({edited});
    // Resolving the URL takes a hold on the file. The count of 1 has to be there first, or the
    // count of 0 after the change would prove nothing.
    ASSERT_TRUE(model().access().resolvePlaybackURL(song(0)));
    ASSERT_EQ(Bookmark::accessCount(clip), 1);

    model().editor().changeSongSource(edited.id,
                                      {SongSourceChange::BuiltInGenerator{GeneratorType::plasma}});

    const VideoBookmarkStore store(defaults);
    // Both stored entries go, as no other song uses this file, and the hold is released along with
    // them.
    EXPECT_FALSE(store.songBookmark(edited.id));
    EXPECT_FALSE(store.pathBookmark(clip.toLocalFile()));
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(clip), 0);
    EXPECT_FALSE(song(0).bookmarkData);
    EXPECT_EQ(song(0).url.toString(), QStringLiteral("corvanel://generator/plasma"));
    EXPECT_EQ(song(0).generatorType, GeneratorType::plasma);
    // Everything else of the song stays.
    EXPECT_EQ(song(0).id, edited.id);
    EXPECT_EQ(song(0).note, 60);
    EXPECT_EQ(song(0).stopNote, 61);
    EXPECT_EQ(song(0).name, QStringLiteral("Track 01"));
    EXPECT_TRUE(song(0).isLooping);
    EXPECT_TRUE(song(0).choreography && song(0).effectState);
    // The left side is the song's name, the right side what the song shows after the change.
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("Source changed: Track 01 → Plasma")});
    EXPECT_FALSE(model().eventLog().logHistory().first().isError);
}

TEST_F(SetlistEditingTest, ChangingToAVideoBookmarksItAndShowsTheFileName) {
    model().editor().addISFSong(QStringLiteral("Tunnel"), 1, false);
    Song playing = song(0);
    // A song just added is idle already, so it is set to armed here to show that changing the
    // source puts it back to idle.
    playing.state = ClipState::armed;
    model().setlist().setSongs({playing});
    const QUrl clip = makeFile(QStringLiteral("finale.mov"));
    model().editor().changeSongSource(playing.id, {SongSourceChange::Video{clip}});

    EXPECT_EQ(song(0).url, clip);
    EXPECT_FALSE(song(0).isGeneratorSong());
    EXPECT_EQ(song(0).state, ClipState::idle);
    // Two empty optionals compare equal, so the bookmark must exist before the comparisons with
    // the store mean anything.
    ASSERT_TRUE(song(0).bookmarkData);
    EXPECT_EQ(VideoBookmarkStore(defaults).songBookmark(playing.id), song(0).bookmarkData);
    EXPECT_EQ(VideoBookmarkStore(defaults).pathBookmark(clip.toLocalFile()), song(0).bookmarkData);
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("Source changed: Track 01 → finale.mov")});
}

TEST_F(SetlistEditingTest, GeneratorChangesKeepExactlyOneGeneratorField) {
    // Starting from an ISF song gives the first change a field to clear; each later change
    // likewise starts from a field the previous one set.
    model().editor().addISFSong(QStringLiteral("Tunnel"), 1, false);
    const QUuid id = song(0).id;
    model().editor().changeSongSource(
        id, {SongSourceChange::BuiltInGenerator{GeneratorType::lissajous}});
    EXPECT_EQ(song(0).generatorType, GeneratorType::lissajous);
    EXPECT_FALSE(song(0).isfShaderName || song(0).customGeneratorKernelName);

    // The first text is the kernel name, which is stored and goes into the URL; the second is the
    // display name.
    model().editor().changeSongSource(id,
                                      {SongSourceChange::CustomGenerator{"warp", "Warp Drive"}});
    EXPECT_EQ(song(0).customGeneratorKernelName, QStringLiteral("warp"));
    EXPECT_FALSE(song(0).generatorType || song(0).isfShaderName);
    EXPECT_EQ(song(0).url.toString(), QStringLiteral("corvanel://generator/custom/warp"));
    EXPECT_EQ(song(0).name, QStringLiteral("Track 01")); // the display name is not kept
    // A custom generator song shows its own name if it has one, so both sides read the same. The
    // newest entry comes first in the log.
    EXPECT_EQ(logMessages().first(), QStringLiteral("Source changed: Track 01 → Track 01"));

    // With no name the left side is empty, which leaves two spaces before the arrow, and the right
    // side falls back to the kernel name.
    Song unnamed = song(0);
    unnamed.name.clear();
    model().setlist().setSongs({unnamed});
    model().editor().changeSongSource(id, {SongSourceChange::CustomGenerator{"bloom", "Bloom"}});
    EXPECT_EQ(logMessages().first(), QStringLiteral("Source changed:  → bloom"));

    // Back to an ISF shader (an undone change): the song's own kind again.
    model().editor().changeSongSource(id, {SongSourceChange::ISFShader{"Tunnel.fs"}});
    EXPECT_EQ(song(0).isfShaderName, QStringLiteral("Tunnel.fs"));
    EXPECT_FALSE(song(0).generatorType || song(0).customGeneratorKernelName);
    EXPECT_EQ(song(0).url.toString(), QStringLiteral("corvanel://generator/isf/Tunnel.fs"));
}

// The entry under the song's id belongs to one song, while the entry under the path is shared. The
// first change may remove only the former; the path entry goes when the last song using the file
// changes.
TEST_F(SetlistEditingTest, ThePathKeyStaysWhileAnotherSongPlaysTheSameFile) {
    const QUrl clip = makeFile(QStringLiteral("shared.mp4"));
    model().editor().addVideoSongs(clip, 1, false);
    model().editor().addVideoSongs(clip, 2, false);
    model().editor().changeSongSource(song(0).id,
                                      {SongSourceChange::BuiltInGenerator{GeneratorType::spiral}});
    // One store serves both halves of the test, so it has to read the defaults at each call and
    // not keep a copy from when it was made.
    const VideoBookmarkStore store(defaults);
    EXPECT_FALSE(store.songBookmark(song(0).id));
    EXPECT_TRUE(store.pathBookmark(clip.toLocalFile()));
    EXPECT_TRUE(store.songBookmark(song(1).id));

    model().editor().changeSongSource(song(1).id,
                                      {SongSourceChange::BuiltInGenerator{GeneratorType::spiral}});
    EXPECT_FALSE(store.pathBookmark(clip.toLocalFile()));
}

TEST_F(SetlistEditingTest, LoopingAndRenamingChangeOnlyTheirField) {
    model().editor().addGeneratorSong(GeneratorType::plasma, 5, false);
    const QUuid id = song(0).id;
    model().editor().toggleLoop(id);
    EXPECT_TRUE(song(0).isLooping);
    model().editor().renameSong(id, QStringLiteral("  Big Finale "));
    EXPECT_EQ(song(0).name, QStringLiteral("  Big Finale ")); // handed in unchanged

    // Counts only from here, after the valid edits, so the 0 below speaks for the unknown id
    // alone.
    const auto changes = countNotifications(model());
    const QUuid unknown = QUuid::createUuid();
    model().editor().toggleLoop(unknown);
    model().editor().renameSong(unknown, QStringLiteral("x"));
    model().editor().changeSongSource(unknown,
                                      {SongSourceChange::BuiltInGenerator{GeneratorType::plasma}});
    EXPECT_EQ(changes->count(), 0);
    EXPECT_TRUE(song(0).isLooping);
    // Also shows that the valid toggle and rename above left no entry in the event log.
    EXPECT_TRUE(model().eventLog().logHistory().isEmpty());
}

} // namespace
