/*
 * Checks how a song's stored file access turns into a URL to play, and how that access is kept,
 * renewed and asked for again. The tests build songs on real files in a temporary folder, then
 * make a bookmark stale, wrong or unreadable, or take the file away, before calling the model's
 * access object. Results are read from four places: the returned URL, the hold counts, the
 * bookmark store over the shared defaults, and the two logs. A file has to be changed after its
 * bookmark is made and before the call under test, since the difference between the two is what is
 * being tested.
 */
#include "ModelFixture.h"
#include "ModelNotifications.h"
#include "platform/Bookmark.h"
#include "platform/LogText.h"
#include "platform/Uuid.h"
#include "support/LogCapture.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// Log category by which the tests filter captured messages. It is separate from the model's event
// log, which some tests also check.
const QString playbackLog = QStringLiteral("com.corvanel.app.playback");

// Gives the tests songs whose URL and bookmark start out matching, so that each test spoils just
// the part it is about.
class VideoAccessTest : public ModelFixture {
protected:
    // A video song of a file in the temporary folder, with its bookmark.
    Song videoSong(const QString& fileName, const QString& name = QStringLiteral("Song")) {
        Song song;
        song.name = name;
        song.url = makeFile(fileName);
        // Made while the file has its first content; a later rewrite of the file leaves this copy
        // stale.
        song.bookmarkData = Bookmark::create(song.url);
        return song;
    }

    // Rewrites the file so that its bookmark goes stale.
    void rewrite(const QUrl& url) {
        // Writes the same name again with other content. Just the file name is passed on, so this
        // suits files directly in the temporary folder, not those in a subfolder such as Show/Act
        // 1.
        makeFile(QFileInfo(url.toLocalFile()).fileName(), "longer video");
    }
};

TEST(VideoBookmarkKeys, AreTheUpperCaseUuidAndTheSha256OfThePathBytes) {
    // The id is given in lower case, while the expected key has it in upper case: the key must not
    // depend on how the id was written. Changed key formats would no longer find bookmarks stored
    // under the old ones.
    const QUuid id = *uuidFromString(u"6a1f0c2e-1b7d-4c39-9e55-0d4b2a7c8e91");
    EXPECT_EQ(VideoBookmarkStore::songKey(id),
              QStringLiteral("videoBookmark.6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91"));
    EXPECT_EQ(VideoAccess::bookmarkPathKey(QStringLiteral("/show/clip.mp4")),
              QStringLiteral("videoBookmark.path."
                             "d9deac84b98ce74acb96958d9230782873c0efa4f0c214061fbfa518110ac498"));
    // The bytes are hashed as they are: a composed and a decomposed name give two keys.
    EXPECT_EQ(VideoAccess::bookmarkPathKey(QStringLiteral("/show/Caf\u00e9.mp4")),
              QStringLiteral("videoBookmark.path."
                             "d3fc316452611fe5af6029e2cff0cef4d23821ee1d8e10771ab9aa1f7d3b8ebd"));
    // The two names look the same on screen but differ in UTF-8: é is C3 A9, while e with the
    // combining accent is 65 CC 81. Normalising the path before hashing would merge the two keys
    // and fail here.
    EXPECT_EQ(VideoAccess::bookmarkPathKey(QStringLiteral("/show/Cafe\u0301.mp4")),
              QStringLiteral("videoBookmark.path."
                             "59623462f689edd8733c82a146216ffd3e4053d2f600a2d12f9eb51ba0ce489a"));
}

TEST_F(VideoAccessTest, GeneratorSongsAndSongsWithoutBookmarkPlayTheirOwnUrlWithoutAHold) {
    Song generator;
    generator.generatorType = GeneratorType::plasma;
    generator.url = QUrl(QStringLiteral("corvanel://generator/plasma"));
    Song plain = videoSong(QStringLiteral("plain.mp4"));
    // The file still exists and is readable, so the missing bookmark is the one thing that sets
    // this song apart from an ordinary one.
    plain.bookmarkData.reset();

    EXPECT_EQ(model().access().resolvePlaybackURL(generator), generator.url);
    EXPECT_EQ(model().access().resolvePlaybackURL(plain), plain.url);
    // No hold is counted, so these songs have nothing to release after playing.
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_TRUE(model().access().accessURLByID().isEmpty());
}

TEST_F(VideoAccessTest, HoldsAreCountedPerSongAndReleasedOneByOneOrAllAtOnce) {
    const Song song = videoSong(QStringLiteral("clip.mp4"));
    // Resolving twice takes two holds for the same song id. After one release the count is 1, and
    // the URL must stay registered until the last hold goes.
    ASSERT_EQ(model().access().resolvePlaybackURL(song), song.url);
    ASSERT_EQ(model().access().resolvePlaybackURL(song), song.url);
    model().access().releaseSongAccess(song.id);
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
    EXPECT_EQ(model().access().accessURLByID().value(song.id), song.url);
    // The model's own count and the bookmark layer's count for the URL are checked separately,
    // since a hold dropped in one but not the other would leak access or end it too early.
    EXPECT_EQ(Bookmark::accessCount(song.url), 1);

    model().access().releaseAllAccess();
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_TRUE(model().access().accessURLByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(song.url), 0);
    model().access().releaseSongAccess(song.id); // nothing held: nothing happens
    EXPECT_EQ(Bookmark::accessCount(song.url), 0);
}

TEST_F(VideoAccessTest, AStaleMatchingBookmarkIsRenewedInTheStoreAndStillPlays) {
    LogCapture log;
    const Song song = videoSong(QStringLiteral("clip.mp4"), QStringLiteral("Opener"));
    // The bookmark in the song was made before this, so it still leads to the same path but is out
    // of date.
    rewrite(song.url);

    // Being stale is no reason to refuse: the song's URL comes back and a hold is taken, as with a
    // fresh bookmark.
    EXPECT_EQ(model().access().resolvePlaybackURL(song), song.url);
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
    EXPECT_TRUE(log.messages(playbackLog).contains("Refreshing stale bookmark for 'Opener'"));
    // Both stored copies are fresh now; the song's own data is the old one until read again.
    const VideoBookmarkStore store(defaults);
    const auto renewed = store.songBookmark(song.id);
    ASSERT_TRUE(renewed);
    EXPECT_FALSE(Bookmark::resolve(*renewed)->isStale);
    // The renewed bookmark is stored under the song's id and under its path, with the same bytes,
    // so a later lookup by either key finds the fresh one.
    EXPECT_EQ(store.pathBookmark(song.url.toLocalFile()), renewed);
    EXPECT_TRUE(Bookmark::resolve(*song.bookmarkData)->isStale);
}

TEST_F(VideoAccessTest, ABookmarkOfAnotherFileLosesToTheSongsUrlAndIsRebuilt) {
    LogCapture log;
    Song song = videoSong(QStringLiteral("mine.mp4"), QStringLiteral("Mine"));
    const QUrl other = makeFile(QStringLiteral("other.mp4"));
    // A valid bookmark, but of other.mp4: it resolves without error, so the mismatch shows only
    // when its path is compared with the song's URL.
    song.bookmarkData = Bookmark::create(other);

    EXPECT_EQ(model().access().resolvePlaybackURL(song), song.url);
    // The song plays from its plain URL, so no hold is taken, neither for its own file nor for the
    // bookmarked one.
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_EQ(
        log.messages(playbackLog),
        QStringList{QStringLiteral("⚠️ Bookmark mismatch for 'Mine': expected=%1 bookmark=%2 "
                                   "— using JSON URL")
                        .arg(song.url.toLocalFile(), other.toLocalFile())});
    // The replacement goes into the store under the song's id and now resolves to mine.mp4.
    const auto rebuilt = VideoBookmarkStore(defaults).songBookmark(song.id);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(Bookmark::resolve(*rebuilt)->url, song.url);
    // Releasing a song that played without a hold must be harmless: the count stays at 0 and does
    // not go below it.
    model().access().releaseSongAccess(song.id);
    EXPECT_EQ(Bookmark::accessCount(song.url), 0);
}

TEST_F(VideoAccessTest, AnUnresolvableBookmarkFallsBackToTheSongsUrl) {
    LogCapture log;
    Song song = videoSong(QStringLiteral("clip.mp4"), QStringLiteral("Broken"));
    // Bytes that are no bookmark at all. Unlike a mismatch, there is no second path to compare, so
    // the song's URL is used as it stands.
    song.bookmarkData = QByteArray("no bookmark");
    EXPECT_EQ(model().access().resolvePlaybackURL(song), song.url);
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_TRUE(
        log.messages(playbackLog)
            .contains("⚠️ Bookmark resolution failed for 'Broken', falling back to song.url"));
}

// Adds nothing to the fixture; the separate name gives these tests a suite of their own.
class VideoAccessHostileInput : public VideoAccessTest {};

TEST_F(VideoAccessHostileInput, AHugeSongNameGoesIntoTheLogShortened) {
    LogCapture log;
    // The name has 7 + 10,000,000 + 6 = 10,000,013 characters. The unusable bookmark below makes
    // the model log a line that quotes it.
    Song song = videoSong(QStringLiteral("clip.mp4"),
                          "Opening" + QString(10'000'000, QLatin1Char('x')) + "Finale");
    song.bookmarkData = QByteArray("no bookmark");
    model().access().resolvePlaybackURL(song);
    const QStringList lines = log.messages(playbackLog);
    ASSERT_EQ(lines.size(), 1);
    // The 100 characters leave room for the fixed text around the name, which takes about 60.
    EXPECT_LT(lines[0].size(), LogText::longestName + 100);
    // Both ends of the name survive and the cut falls in the middle, so the song can still be
    // recognised in the log.
    EXPECT_TRUE(lines[0].contains("'Openingxxx"));
    EXPECT_TRUE(lines[0].contains("xxxFinale'"));
}

TEST_F(VideoAccessTest, AFileThatCannotBeReadIsReportedAsPermissionDenied) {
    const Song song = videoSong(QStringLiteral("locked clip.mp4"));
    // The owner may write but not read, so the file exists and yet cannot be opened for playing.
    QFile::setPermissions(song.url.toLocalFile(), QFileDevice::WriteOwner);
    UnprivilegedFileAccess::openFolderToOthers(dir.path());
    // Declared outside the block so that the result outlives the guard, and the checks run with
    // the normal rights back.
    std::optional<QUrl> url;
    {
        // Root ignores permission bits, so without this guard the file would open and the test
        // would fail when run as root.
        UnprivilegedFileAccess asUser;
        url = model().access().resolvePlaybackURL(song);
    }
    EXPECT_FALSE(url);
    ASSERT_EQ(model().eventLog().logHistory().size(), 1);
    // The message carries the file name, not the song's name, which is "Song" here.
    EXPECT_EQ(model().eventLog().logHistory().first().message,
              QStringLiteral("ERROR: Permission denied for locked clip.mp4"));
    EXPECT_TRUE(model().eventLog().logHistory().first().isError);
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
}

TEST_F(VideoAccessTest, OnlyExistingLocalFilesArePlayable) {
    // One URL for each way to be unplayable: a web address, a stream, a relative name without a
    // scheme, a missing file, a folder, and the placeholder for an unknown URL.
    const QList<QUrl> notPlayable{
        QUrl(QStringLiteral("https://example.com/clip.mp4")),
        QUrl(QStringLiteral("rtmp://example.com/live")),
        QUrl(QStringLiteral("clip.mp4")),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.mp4"))),
        QUrl::fromLocalFile(dir.path()),
        Song::unknownUrl(),
    };
    for (const QUrl& url : notPlayable) {
        SCOPED_TRACE(url.toString().toStdString());
        Song song;
        song.url = url;
        song.bookmarkData = Bookmark::create(url);
        EXPECT_EQ(model().access().resolvePlaybackURL(song), std::nullopt);
    }
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    // These are turned down without a line in the event log, unlike a file that exists but may not
    // be read.
    EXPECT_TRUE(model().eventLog().logHistory().isEmpty());
}

TEST_F(VideoAccessTest, LoadingLooksEachSongsBookmarkUpByIdThenByPath) {
    LogCapture log;
    VideoBookmarkStore store(defaults);
    Song byId = videoSong(QStringLiteral("a.mp4"), QStringLiteral("A"));
    // Stored under both the id and the path, as the ordinary case.
    store.store(byId.id, byId.url.toLocalFile(), *byId.bookmarkData);
    // Its song key names another file: the path key is taken, unchecked.
    Song byPath = videoSong(QStringLiteral("b.mp4"), QStringLiteral("B"));
    // The bookmark under this song's id is of a.mp4. The path given is /elsewhere, so this call
    // leaves the path key of b.mp4 unset.
    store.store(byPath.id, QStringLiteral("/elsewhere"), *Bookmark::create(byId.url));
    // A random id, so this entry can be reached for b.mp4 by its path alone. Its bytes are no
    // bookmark, which shows that the path lookup hands them on without resolving them.
    store.store(QUuid::createUuid(), byPath.url.toLocalFile(), QByteArray("unchecked"));
    Song without = videoSong(QStringLiteral("c.mp4"), QStringLiteral("C"));
    without.note = 7;
    Song generator;
    generator.isfShaderName = QStringLiteral("Tunnel");
    generator.state = ClipState::armed;

    // With the songs' own data gone, a bookmark in the results can come only from the store.
    for (Song* song : {&byId, &byPath, &without})
        song->bookmarkData.reset();
    byId.state = ClipState::playing;

    const Song a = model().access().resolveSongBookmark(byId);
    EXPECT_EQ(a.bookmarkData, *Bookmark::create(byId.url));
    // The song went in as playing and comes out idle: a saved playback state must not survive
    // loading.
    EXPECT_EQ(a.state, ClipState::idle);
    EXPECT_EQ(model().access().resolveSongBookmark(byPath).bookmarkData, QByteArray("unchecked"));
    EXPECT_EQ(model().access().resolveSongBookmark(without).bookmarkData, std::nullopt);
    EXPECT_EQ(model().access().resolveSongBookmark(generator).state, ClipState::idle);
    // Three lines for four songs: the generator has no file to look up and is not logged.
    EXPECT_EQ(
        log.messages(playbackLog),
        (QStringList{
            QStringLiteral("Load song 'A' note=0 url=%1 bookmark=yes").arg(byId.url.toLocalFile()),
            QStringLiteral("Load song 'B' note=0 url=%1 bookmark=yes")
                .arg(byPath.url.toLocalFile()),
            QStringLiteral("Load song 'C' note=7 url=%1 bookmark=no")
                .arg(without.url.toLocalFile()),
        }));
}

// Only a song whose file cannot be opened needs access granted: a readable file plays, with a
// bookmark of it, of another file or none (a project written by hand).
TEST_F(VideoAccessTest, TheSweepCountsSongsWhoseFileCannotBeOpenedAndRenewsStaleOnes) {
    LogCapture log;
    Song fine = videoSong(QStringLiteral("fine.mp4"));
    Song none = videoSong(QStringLiteral("none.mp4"));
    none.bookmarkData.reset();
    // Removed after its bookmark was made, so the bookmark is there but the file is not.
    Song gone = videoSong(QStringLiteral("gone.mp4"));
    QFile::remove(gone.url.toLocalFile());
    Song locked = videoSong(QStringLiteral("locked.mp4"));
    QFile::setPermissions(locked.url.toLocalFile(), QFileDevice::WriteOwner);
    // Its bookmark leads to fine.mp4, but its own file is readable, so it does not count.
    Song elsewhere = videoSong(QStringLiteral("elsewhere.mp4"));
    elsewhere.bookmarkData = Bookmark::create(fine.url);
    Song stale = videoSong(QStringLiteral("stale.mp4"), QStringLiteral("Stale"));
    rewrite(stale.url);
    Song generator;
    generator.generatorType = GeneratorType::spiral;
    // The order matters below: the stale song is at index 5.
    model().setlist().setSongs({fine, none, gone, locked, elsewhere, stale, generator});
    UnprivilegedFileAccess::openFolderToOthers(dir.path());

    const auto changes = countNotifications(model());
    {
        UnprivilegedFileAccess asUser;
        model().access().refreshStaleBookmarks();
    }
    // The two are gone.mp4 and locked.mp4. The songs without a bookmark, with another file's
    // bookmark and with a stale one can all be opened.
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 2);
    // The sweep renews the copy in the setlist as well as the two in the store, which resolving
    // for playback does not do for the song passed to it.
    EXPECT_FALSE(Bookmark::resolve(*song(5).bookmarkData)->isStale);
    EXPECT_EQ(VideoBookmarkStore(defaults).songBookmark(stale.id), song(5).bookmarkData);
    EXPECT_EQ(VideoBookmarkStore(defaults).pathBookmark(stale.url.toLocalFile()),
              song(5).bookmarkData);
    EXPECT_EQ(log.messages(playbackLog), (QStringList{"Auto-refreshed stale bookmark for 'Stale'",
                                                      "2 song(s) need bookmark re-authorization"}));

    // Published again even when the count does not change.
    changes->clear();
    // The locked file turns from unreadable into missing. It counts either way, so the total stays
    // at 2, and this sweep can run without the guard.
    QFile::remove(locked.url.toLocalFile());
    model().access().refreshStaleBookmarks();
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 2);
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(VideoAccessTest, ReauthorisingAFolderBookmarksTheSongFilesInsideIt) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Show/Act 1")));
    Song inside = videoSong(QStringLiteral("Show/Act 1/intro.mp4"));
    Song deeper = videoSong(QStringLiteral("Show/outro.mp4"));
    // Inside the chosen folder, but its file is deleted: being under the folder is not enough to
    // get a bookmark.
    Song missing = videoSong(QStringLiteral("Show/missing.mp4"));
    QFile::remove(missing.url.toLocalFile());
    Song outside = videoSong(QStringLiteral("Showcase.mp4")); // same prefix, other folder
    // Starting without bookmarks means that those found afterwards were made by the call.
    for (Song* song : {&inside, &deeper, &missing, &outside})
        song->bookmarkData.reset();
    model().setlist().setSongs({inside, deeper, missing, outside});

    // The answer the fake dialog gives in place of the user: the folder Show, which holds one song
    // file directly and one in a subfolder.
    dialogs->answers = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show")))};
    model().access().reauthorizeVideoAccess();

    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions.first().message,
              QStringLiteral("Select the folder containing your video files to restore access."));
    EXPECT_EQ(dialogs->questions.first().prompt, QStringLiteral("Grant Access"));
    EXPECT_TRUE(song(0).bookmarkData);
    EXPECT_TRUE(song(1).bookmarkData);
    EXPECT_FALSE(song(2).bookmarkData);
    EXPECT_FALSE(song(3).bookmarkData);
    EXPECT_EQ(song(0).url, inside.url); // URLs never change
    EXPECT_EQ(VideoBookmarkStore(defaults).pathBookmark(deeper.url.toLocalFile()),
              song(1).bookmarkData);
    // The two are intro.mp4 and outro.mp4, and the folder appears by its last name, not its full
    // path.
    EXPECT_EQ(logMessages().first(), QStringLiteral("Re-authorized 2 video(s) from: Show"));
    // Showcase.mp4 still has no bookmark but can be read, so it is not counted.
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 1); // the sweep ran: missing
}

TEST_F(VideoAccessTest, ReauthorisingAFolderWithoutSongFilesStillSweeps) {
    Song song = videoSong(QStringLiteral("clip.mp4"));
    QFile::remove(song.url.toLocalFile());
    model().setlist().setSongs({song});
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Empty")));
    dialogs->answers = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Empty")))};
    model().access().reauthorizeVideoAccess();
    // Finding no song file is still reported, with a count of 0, and the sweep then counts the
    // deleted clip.
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("Re-authorized 0 video(s) from: Empty")});
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 1);

    dialogs->answers = {std::nullopt}; // cancelled: nothing happens
    model().access().reauthorizeVideoAccess();
    // The one entry is from the first call; cancelling adds none.
    EXPECT_EQ(model().eventLog().logHistory().size(), 1);
}

} // namespace
