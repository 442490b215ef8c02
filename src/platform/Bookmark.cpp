/*
 * Turns a local file's URL into a small JSON record and back, and counts accesses per path. create
 * stores the absolute path with the file's device, inode and size; resolve looks at the same path
 * again and reports whether those three still match. It does not search for a file that has moved.
 * The access counts are separate from the records: they live in one table for the process, guarded
 * by its own mutex.
 */
#include "platform/Bookmark.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString formatKey = QStringLiteral("corvanelBookmark");
const QString pathKey = QStringLiteral("path");
const QString deviceKey = QStringLiteral("device");
const QString inodeKey = QStringLiteral("inode");
const QString sizeKey = QStringLiteral("size");

// The numbers are kept as text because a JSON number is read as a double, which is exact only up
// to 2^53, while an inode can be larger.
struct Identity {
    QString device;
    QString inode;
    QString size;

    bool operator==(const Identity&) const = default;
};

// What the path names now, following links; none when nothing does.
std::optional<Identity> identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{QString::number(status.st_dev), QString::number(status.st_ino),
                    QString::number(status.st_size)};
}

// Whether this thread may read the file or list the folder, trying it as the system checks it.
// Without blocking: opening a FIFO would otherwise wait for a writer.
bool canOpenForReading(const QString& path) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// The process-wide count of access starts per path.
struct AccessCounts {
    std::mutex mutex;
    QHash<QString, int> countByPath;
};

AccessCounts& accessCounts() {
    // Made on first use, which the language guarantees happens once even when several threads
    // arrive together.
    static AccessCounts counts;
    return counts;
}

} // namespace

std::optional<QByteArray> Bookmark::create(const QUrl& url) {
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    const auto identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    const QJsonObject data{{formatKey, 1},
                           {pathKey, path},
                           {deviceKey, identity->device},
                           {inodeKey, identity->inode},
                           {sizeKey, identity->size}};
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

std::optional<Bookmark::Resolution> Bookmark::resolve(const QByteArray& data) {
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    const QString path = object.value(pathKey).toString();
    // Data that is not JSON parses to an empty object, whose format reads as 0, so it is refused
    // here. Requiring an absolute path keeps the result independent of the working directory.
    if (object.value(formatKey).toInt() != 1 || !QFileInfo(path).isAbsolute())
        return std::nullopt;
    const auto identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    const Identity recorded{object.value(deviceKey).toString(), object.value(inodeKey).toString(),
                            object.value(sizeKey).toString()};
    // A mismatch still resolves, with the second value true. A file replaced by a rename has a new
    // inode, and one that grew from 100 to 120 bytes has a new size; both give true.
    return Resolution{QUrl::fromLocalFile(path), !(*identity == recorded)};
}

bool Bookmark::isReadable(const QUrl& url) {
    return url.isLocalFile() && canOpenForReading(url.toLocalFile());
}

// Only a readable file is counted, so a caller that got false has nothing to give back with
// stopAccessing. The count holds no open descriptor.
bool Bookmark::startAccessing(const QUrl& url) {
    if (!isReadable(url))
        return false;
    AccessCounts& counts = accessCounts();
    std::lock_guard lock(counts.mutex);
    ++counts.countByPath[url.toLocalFile()];
    return true;
}

void Bookmark::stopAccessing(const QUrl& url) {
    AccessCounts& counts = accessCounts();
    std::lock_guard lock(counts.mutex);
    // A stop without a matching start is ignored, so the count cannot go below zero. The last stop
    // removes the entry, which keeps the table to paths in use.
    const auto found = counts.countByPath.find(url.toLocalFile());
    if (found == counts.countByPath.end())
        return;
    if (--found.value() <= 0)
        counts.countByPath.erase(found);
}

int Bookmark::accessCount(const QUrl& url) {
    AccessCounts& counts = accessCounts();
    std::lock_guard lock(counts.mutex);
    // A path without an entry gives 0, and value() adds none, unlike the [] used when starting.
    return counts.countByPath.value(url.toLocalFile());
}
