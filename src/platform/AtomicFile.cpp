#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A new file is named after the file it replaces, with 16 random hexadecimal digits and
// `newFileSuffix` after it: "show.json.0f3a…9c.saving". A name of that form beside the file is one
// of ours, and no other program's.
constexpr QByteArrayView newFileSuffix = ".saving";
constexpr qsizetype randomDigits = 16;

bool isNewFileName(QByteArrayView name, QByteArrayView targetName) {
    if (name.size() != targetName.size() + 1 + randomDigits + newFileSuffix.size() ||
        !name.startsWith(targetName) || name.at(targetName.size()) != '.' ||
        !name.endsWith(newFileSuffix))
        return false;
    const QByteArrayView digits = name.sliced(targetName.size() + 1, randomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isSameFile(int file, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes what earlier saves of the file left beside it when they were stopped before their end
// (the process killed, the power cut): our new files that no save holds locked any longer, and
// that are the user's. A save under way holds its new file locked from before its first byte to
// its rename, so it is passed over.
void removeLeftovers(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : target.first(std::max<qsizetype>(slash, 1));
    const QByteArrayView targetName = QByteArrayView(target).sliced(slash + 1);
    DIR* folder = ::opendir(folderPath.constData());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (!isNewFileName(name, targetName))
            continue;
        const QByteArray path = folderPath + '/' + name.toByteArray();
        const int file = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat status {};
        if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && ::flock(file, LOCK_EX | LOCK_NB) == 0 &&
            isSameFile(file, path))
            ::unlink(path.constData());
        ::close(file);
    }
    ::closedir(folder);
}

// Creates a new file beside the target under a name no other file has, with the permissions
// given (less what the file-creation mask takes away), and locks it; -1 with errno set when it
// cannot. A file system without locks leaves it unlocked (and its leftovers are never removed).
int createBeside(const QByteArray& target, mode_t permissions, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' +
                QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                    .rightJustified(randomDigits, '0') +
                newFileSuffix.toByteArray();
        const int file =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (file < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another save's clean-up may have taken the file away before it was locked.
        if (::flock(file, LOCK_EX) != 0 || isSameFile(file, *name))
            return file;
        ::close(file);
    }
    errno = EEXIST;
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
    removeLeftovers(target);
    // The new file has the permissions it keeps from the start: those of the file it replaces,
    // or the user's alone. Those the file-creation mask took away are given back before its
    // first byte.
    const mode_t permissions = isOwnerOnly ? 0600 : exists ? old.st_mode & 07777 : 0666;
    QByteArray newName;
    int file = createBeside(target, permissions, &newName);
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
    if (exists && !isOwnerOnly && ::fchmod(file, permissions) != 0)
        return fail(errno);
    // Every write must reach the system, and the bytes the disk, before the name changes. The
    // file stays open, and locked, until it has the name.
    if (!writeAll(file, bytes) || ::fsync(file) != 0 ||
        ::rename(newName.constData(), target.constData()) != 0)
        return fail(errno);
    ::close(file);
    syncFolderOf(targetPath);
    return true;
}
