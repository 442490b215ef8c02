/*
 * Decides which URL a video song is opened from and keeps the access that its bookmark grants.
 * resolvePlaybackURL checks the bookmark against the song's own path, renews it when stale and
 * records one hold in two tables keyed by song id, a count and a URL; releaseSongAccess and
 * releaseAllAccess balance those holds. Bookmarks enter the settings store through bookmarkVideo
 * and the sweep, and resolveSongBookmark reads them back for a loaded song. reauthorizeVideoAccess
 * makes new bookmarks for the songs under a chosen folder, then runs the sweep to bring the count
 * of inaccessible songs up to date.
 */
#include "playback/VideoAccess.h"

#include "platform/Bookmark.h"
#include "platform/FileDialogs.h"
#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "playback/EventLog.h"
#include "playback/Setlist.h"

#include <QFileInfo>

VideoAccess::VideoAccess(UserDefaults& defaults, Setlist& setlist, EventLog& eventLog,
                         QObject* parent)
    : QObject(parent), bookmarks_(defaults), setlist_(setlist), eventLog_(eventLog) {}

std::optional<QUrl> VideoAccess::resolvePlaybackURL(const Song& song) {
    if (song.isGeneratorSong())
        return song.url;
    // Only local files are opened: any other URL, or a path with no file, is a missing file.
    if (!isExistingLocalFile(song.url))
        return std::nullopt;
    // Without a bookmark the song plays from its own URL and no hold is taken, so there is nothing
    // to release later.
    if (!song.bookmarkData)
        return song.url;
    const auto resolution = Bookmark::resolve(*song.bookmarkData);
    if (!resolution) {
        qCCritical(Log::playback).noquote()
            << QStringLiteral(
                   "⚠️ Bookmark resolution failed for '%1', falling back to song.url")
                   .arg(song.loggedName());
        return song.url;
    }
    const QString songPath = urlPath(song.url);
    if (!pathsEqual(urlPath(resolution->url), songPath)) {
        // The bookmark names another file: the song's own URL wins, and its key is rebuilt.
        qCCritical(Log::playback).noquote()
            << QStringLiteral(
                   "⚠️ Bookmark mismatch for '%1': expected=%2 bookmark=%3 — using "
                   "JSON URL")
                   .arg(song.loggedName(), songPath, urlPath(resolution->url));
        // The old key goes first because bookmarkVideo stores nothing when no bookmark can be
        // made; otherwise the key would go on naming the other file.
        bookmarks_.removeSongBookmark(song.id);
        if (resolution->isStale)
            qCInfo(Log::playback).noquote()
                << QStringLiteral("Refreshing stale bookmark for '%1'").arg(song.loggedName());
        bookmarkVideo(song.id, song.url);
        return song.url;
    }
    if (resolution->isStale) {
        // The stored copies are renewed; the song keeps its old data until it is read again.
        qCInfo(Log::playback).noquote()
            << QStringLiteral("Refreshing stale bookmark for '%1'").arg(song.loggedName());
        bookmarkVideo(song.id, resolution->url);
    }
    // A refusal returns before the tables are touched, so a failed resolve leaves no hold behind.
    if (!Bookmark::startAccessing(resolution->url)) {
        eventLog_.appendLog(QStringLiteral("ERROR: Permission denied for ") + song.displayName(),
                            true);
        return std::nullopt;
    }
    // A song seen for the first time starts from 0. Resolving it twice makes the count 2, and it
    // then takes two releases to give the access back.
    accessHoldCountByID_[song.id] += 1;
    accessURLByID_[song.id] = resolution->url;
    return resolution->url;
}

std::optional<QByteArray> VideoAccess::bookmarkVideo(const QUuid& songID, const QUrl& url) {
    const auto bookmark = Bookmark::create(url);
    if (bookmark)
        bookmarks_.store(songID, urlPath(url), *bookmark);
    return bookmark;
}

void VideoAccess::removeBookmarks(const Song& song) {
    const QString path = urlPath(song.url);
    bookmarks_.removeSongBookmark(song.id);
    // Songs that play the same file share one path key, so it may go only with the last of them.
    // The song itself is left out by id, as it may still be in the setlist.
    const bool isPathShared =
        std::any_of(setlist_.songs().cbegin(), setlist_.songs().cend(), [&](const Song& other) {
            return other.id != song.id && !other.isGeneratorSong() &&
                   pathsEqual(urlPath(other.url), path);
        });
    if (!isPathShared)
        bookmarks_.removePathBookmark(path);
}

void VideoAccess::releaseSongAccess(const QUuid& songID) {
    const auto url = accessURLByID_.constFind(songID);
    const auto count = accessHoldCountByID_.find(songID);
    // Plays from a song's own URL leave no entry, so a release without a hold ends here.
    if (url == accessURLByID_.constEnd() || count == accessHoldCountByID_.end() || *count <= 0)
        return;
    Bookmark::stopAccessing(*url);
    // The two entries leave together with the last hold: a count of 2 drops to 1 and keeps the
    // URL, a count of 1 removes both. The URL is used above, before its entry can go.
    if (*count == 1) {
        accessHoldCountByID_.erase(count);
        accessURLByID_.remove(songID);
    } else {
        *count -= 1;
    }
}

void VideoAccess::releaseAllAccess() {
    for (auto it = accessHoldCountByID_.constBegin(); it != accessHoldCountByID_.constEnd(); ++it) {
        const auto url = accessURLByID_.constFind(it.key());
        if (url == accessURLByID_.constEnd())
            continue;
        // Holds are given back one by one: a song with a count of 3 gets three stop calls.
        for (qint64 i = 0; i < it.value(); ++i)
            Bookmark::stopAccessing(*url);
    }
    accessHoldCountByID_.clear();
    accessURLByID_.clear();
}

Song VideoAccess::resolveSongBookmark(const Song& stored) const {
    Song song = stored;
    song.state = ClipState::idle;
    if (song.isGeneratorSong())
        return song;
    const QString path = urlPath(song.url);
    // The song's own key first, when it still names this file; else whatever the path key holds.
    if (const auto bookmark = bookmarks_.songBookmark(song.id)) {
        // A bookmark that no longer resolves, or that names another file, is passed over, and the
        // song keeps whatever data it came with.
        const auto resolution = Bookmark::resolve(*bookmark);
        if (resolution && pathsEqual(urlPath(resolution->url), path))
            song.bookmarkData = bookmark;
    }
    // The path key is asked only when there is still no data. What it holds is not checked here;
    // resolvePlaybackURL compares it with the song's path before playing.
    if (!song.bookmarkData)
        song.bookmarkData = bookmarks_.pathBookmark(path);
    qCInfo(Log::playback).noquote()
        << QStringLiteral("Load song '%1' note=%2 url=%3 bookmark=%4")
               .arg(song.loggedName())
               .arg(song.note)
               .arg(path, song.bookmarkData ? QStringLiteral("yes") : QStringLiteral("no"));
    return song;
}

void VideoAccess::refreshStaleBookmarks() {
    // The sweep works on a copy and keeps its order, so index i is the same song in both lists.
    // Only entries whose data changed are written back.
    QList<Song> songs = setlist_.songs();
    const qint64 count = refreshStaleBookmarks(songs);
    for (qsizetype i = 0; i < songs.size(); ++i)
        if (songs[i].bookmarkData != setlist_.songs().at(i).bookmarkData)
            setlist_.update(songs[i].id,
                            [&](Song& entry) { entry.bookmarkData = songs[i].bookmarkData; });
    setSongsNeedingReauthorization(count);
}

qint64 VideoAccess::refreshStaleBookmarks(QList<Song>& songs) {
    qint64 count = 0;
    for (Song& song : songs) {
        if (song.isGeneratorSong())
            continue;
        // Only a file that cannot be opened needs access: a readable file plays from the song's
        // own URL, with or without a bookmark of it (a project written by hand has none).
        if (!isExistingLocalFile(song.url) || !Bookmark::isReadable(song.url)) {
            ++count;
            continue;
        }
        // Only a stale bookmark of the song's own file is renewed. A song with no bookmark, an
        // unresolvable one or one of another file is left as it is and not counted, since its file
        // was found readable above.
        const auto resolution =
            song.bookmarkData ? Bookmark::resolve(*song.bookmarkData) : std::nullopt;
        if (!resolution || !pathsEqual(urlPath(resolution->url), urlPath(song.url)) ||
            !resolution->isStale)
            continue;
        // Access is held just while the new bookmark is made, and given back only if it was
        // granted. The hold counts of playing songs are not involved.
        const bool isAccessing = Bookmark::startAccessing(resolution->url);
        const auto bookmark = Bookmark::create(resolution->url);
        if (isAccessing)
            Bookmark::stopAccessing(resolution->url);
        if (!bookmark)
            continue; // a refresh that fails does not count
        song.bookmarkData = bookmark;
        bookmarks_.store(song.id, urlPath(song.url), *bookmark);
        qCInfo(Log::playback).noquote()
            << QStringLiteral("Auto-refreshed stale bookmark for '%1'").arg(song.loggedName());
    }
    if (count > 0)
        qCCritical(Log::playback).noquote()
            << QStringLiteral("%1 song(s) need bookmark re-authorization").arg(count);
    return count;
}

void VideoAccess::setSongsNeedingReauthorization(qint64 count) {
    songsNeedingReauthorization_ = count;
    Q_EMIT songsNeedingReauthorizationChanged();
}

void VideoAccess::reauthorizeVideoAccess() {
    if (!fileDialogs_)
        return;
    const auto folder = fileDialogs_->chooseFolder(
        QStringLiteral("Select the folder containing your video files to restore access."),
        QStringLiteral("Grant Access"));
    if (!folder || folder->isEmpty())
        return;
    // The folder's access stays open until the sweep at the end has run, because both the new
    // bookmarks and the sweep's check for readable files may depend on it.
    const bool isAccessing = Bookmark::startAccessing(*folder);
    const QString folderPath = urlPath(*folder);
    // The closing slash keeps neighbours out: "/Videos" becomes "/Videos/", which matches
    // "/Videos/a.mp4" but not "/Videos2/a.mp4".
    const QString prefix =
        folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/');
    int count = 0;
    // Songs are matched by their stored path; their URLs never change here.
    const QList<Song> songs = setlist_.songs();
    for (const Song& song : songs) {
        const QString path = urlPath(song.url);
        if (song.isGeneratorSong() ||
            !(pathHasPrefix(path, prefix) || pathsEqual(path, folderPath)) ||
            !QFileInfo::exists(path))
            continue;
        const auto bookmark = bookmarkVideo(song.id, song.url);
        if (!bookmark) {
            qCCritical(Log::playback).noquote()
                << QStringLiteral("Bookmark creation failed for '%1' at %2")
                       .arg(song.loggedName(), path);
            continue;
        }
        // The loop runs over its own copy of the list, so changing the setlist here does not
        // disturb it.
        setlist_.update(song.id, [&](Song& entry) { entry.bookmarkData = bookmark; });
        ++count;
    }
    eventLog_.appendLog(QStringLiteral("Re-authorized %1 video(s) from: %2")
                            .arg(count)
                            .arg(lastPathComponent(*folder)));
    // Counts again with the new bookmarks in place, which also tells listeners of
    // songsNeedingReauthorizationChanged.
    refreshStaleBookmarks();
    if (isAccessing)
        Bookmark::stopAccessing(*folder);
}
