#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

class UserDefaults;

// Where the bookmarks of video files live in the settings store. Each video song's bookmark is
// kept twice, holding the same data: under the song key "videoBookmark.<UUID>" (upper case) and
// under the path key "videoBookmark.path.<SHA-256 of the path>", so that a song read from a
// project file finds its file again by its id or, failing that, by its path.
class VideoBookmarkStore {
public:
    explicit VideoBookmarkStore(UserDefaults& defaults) : defaults_(defaults) {}

    static QString songKey(const QUuid& songID);
    // "videoBookmark.path." and the 64 lower-case hex digits of the SHA-256 of the path's UTF-8
    // bytes, taken as they are (no Unicode normalisation).
    static QString pathKey(const QString& path);

    std::optional<QByteArray> songBookmark(const QUuid& songID) const;
    std::optional<QByteArray> pathBookmark(const QString& path) const;
    // Stores the bookmark under both keys.
    void store(const QUuid& songID, const QString& path, const QByteArray& bookmark);
    void removeSongBookmark(const QUuid& songID);
    void removePathBookmark(const QString& path);

private:
    UserDefaults& defaults_;
};
