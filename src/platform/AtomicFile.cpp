#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a save replaces: a symbolic link is followed to its end, so that the link stays.
QString fileBehindLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Creates a new file beside the target under a name no other file has, with the permissions
// given (less what the file-creation mask takes away); -1 with errno set when it cannot.
int createBeside(const QByteArray& target, mode_t permissions, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int file =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

bool writeAll(int file, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Makes the new name itself survive a power cut. The file is complete whatever happens here, so
// a folder that cannot be synchronised is not a failed write.
void syncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

} // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error,
                       Access access) {
    const QString targetPath = fileBehindLinks(path);
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    // A file the user made read-only stays as it is.
    if (exists && (S_ISDIR(old.st_mode) || ::access(target.constData(), W_OK) != 0)) {
        *error = systemErrorText(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
        return false;
    }
    const bool isOwnerOnly = access == Access::ownerOnly;
    // Whoever opened the old file while others could read it keeps reading the old bytes only.
    if (exists && isOwnerOnly && (old.st_mode & 077) != 0 &&
        ::chmod(target.constData(), old.st_mode & 0700) != 0) {
        *error = systemErrorText(errno);
        return false;
    }
    // The new file is the user's alone until it has the permissions it keeps, which it has
    // before its first byte: those of the file it replaces, or the user's alone.
    QByteArray newName;
    int file = createBeside(target, exists || isOwnerOnly ? 0600 : 0666, &newName);
    if (file < 0) {
        *error = systemErrorText(errno);
        return false;
    }
    const auto fail = [&](int reason) {
        if (file >= 0)
            ::close(file);
        ::unlink(newName.constData());
        *error = systemErrorText(reason);
        return false;
    };
    if (exists && !isOwnerOnly && ::fchmod(file, old.st_mode & 07777) != 0)
        return fail(errno);
    // Every write must reach the system, and the bytes the disk, before the name changes.
    if (!writeAll(file, bytes) || ::fsync(file) != 0 || ::close(std::exchange(file, -1)) != 0)
        return fail(errno);
    if (::rename(newName.constData(), target.constData()) != 0)
        return fail(errno);
    syncFolderOf(targetPath);
    return true;
}
