/*
 * Turns a song id or a file path into a settings key and reads, writes or removes bookmark data
 * under it. A write goes to both keys, while each removal takes one, so a caller can drop a song's
 * entry and keep the path's for another song.
 */
#include "playback/VideoBookmarkStore.h"

#include "platform/UserDefaults.h"
#include "platform/Uuid.h"

#include <QCryptographicHash>

QString VideoBookmarkStore::songKey(const QUuid& songID) {
    return QStringLiteral("videoBookmark.") + uuidString(songID);
}

QString VideoBookmarkStore::pathKey(const QString& path) {
    // The key has a fixed length whatever the path. Paths that differ in a single byte, such as
    // letter case, get different keys.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("videoBookmark.path.") + QString::fromLatin1(digest.toHex());
}

std::optional<QByteArray> VideoBookmarkStore::songBookmark(const QUuid& songID) const {
    return defaults_.dataValue(songKey(songID));
}

std::optional<QByteArray> VideoBookmarkStore::pathBookmark(const QString& path) const {
    return defaults_.dataValue(pathKey(path));
}

void VideoBookmarkStore::store(const QUuid& songID, const QString& path,
                               const QByteArray& bookmark) {
    defaults_.setData(songKey(songID), bookmark);
    defaults_.setData(pathKey(path), bookmark);
}

void VideoBookmarkStore::removeSongBookmark(const QUuid& songID) {
    defaults_.remove(songKey(songID));
}

void VideoBookmarkStore::removePathBookmark(const QString& path) {
    defaults_.remove(pathKey(path));
}
