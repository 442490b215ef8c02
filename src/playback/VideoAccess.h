#pragma once

#include "playback/VideoBookmarkStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

class EventLog;
class FileDialogs;
class Setlist;
class UserDefaults;
struct Song;

// The file access of video songs: the playable URL from a song's bookmark with the access holds
// taken on it, the bookmarks kept in the settings store, the bookmark look-up of a loaded
// project, the sweep of stale bookmarks and the re-authorisation of a folder. Main thread, but
// for bookmarkVideo, resolveSongBookmark and the sweep of a list of songs, which touch only the
// settings store and the file system: a project being read or a bundle being unpacked calls them
// on its own thread.
class VideoAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 songsNeedingReauthorization READ songsNeedingReauthorization NOTIFY
                   songsNeedingReauthorizationChanged)

public:
    VideoAccess(UserDefaults& defaults, Setlist& setlist, EventLog& eventLog,
                QObject* parent = nullptr);

    static QString bookmarkPathKey(const QString& path) {
        return VideoBookmarkStore::pathKey(path);
    }
    // The panel that re-authorisation asks for the folder with (shared with the project panels).
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { fileDialogs_ = std::move(dialogs); }

    // The URL to play a song from, taking one access hold on it when it came from the song's
    // bookmark. None when the file cannot be read, or a video song names no local file.
    std::optional<QUrl> resolvePlaybackURL(const Song& song);
    // Gives back one access hold of the song; nothing when it holds none.
    void releaseSongAccess(const QUuid& songID);
    void releaseAllAccess();
    qint64 accessHoldCount(const QUuid& songID) const { return accessHoldCountByID_.value(songID); }
    const QHash<QUuid, qint64>& accessHoldCountByID() const { return accessHoldCountByID_; }
    const QHash<QUuid, QUrl>& accessURLByID() const { return accessURLByID_; }

    // A bookmark of the file stored under the song's key and the path's key; none when it
    // cannot be made.
    std::optional<QByteArray> bookmarkVideo(const QUuid& songID, const QUrl& url);
    // Forgets the song's bookmark, and its file's path key unless another song plays that file.
    void removeBookmarks(const Song& song);
    // A song read from a project file, idle, with its stored bookmark looked up.
    Song resolveSongBookmark(const Song& song) const;
    // Refreshes stale bookmarks and counts the video songs whose file cannot be opened: those
    // need access granted again.
    void refreshStaleBookmarks();
    // The same for the songs given, which take the renewed bookmarks; gives the count. Any
    // thread: it touches only the songs, the settings store and the file system.
    qint64 refreshStaleBookmarks(QList<Song>& songs);
    qint64 songsNeedingReauthorization() const { return songsNeedingReauthorization_; }
    // The count found for songs that are put in place of the setlist.
    void setSongsNeedingReauthorization(qint64 count);
    // Asks for the folder holding the videos and bookmarks every song file inside it.
    void reauthorizeVideoAccess();

Q_SIGNALS:
    void songsNeedingReauthorizationChanged();

private:
    VideoBookmarkStore bookmarks_;
    Setlist& setlist_;
    EventLog& eventLog_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    qint64 songsNeedingReauthorization_ = 0;
    QHash<QUuid, qint64> accessHoldCountByID_;
    QHash<QUuid, QUrl> accessURLByID_;
};
