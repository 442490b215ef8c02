#include "platform/WholeFile.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes asked of the system at a time when the file's size does not tell how much there is.
constexpr qint64 readChunk = 64 * 1024;

QString systemErrorSentence(int number) {
    return QString::fromLocal8Bit(std::strerror(number)) + QLatin1Char('.');
}

QString limitText(qint64 bytes) {
    constexpr qint64 megabyte = 1024 * 1024;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / megabyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

WholeFile WholeFile::read(const QString& path, qint64 sizeLimit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.number() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {Fault::missing, QStringLiteral("The file does not exist.")};
        return {Fault::unreadable, systemErrorSentence(error)};
    }
    // What was opened decides, not the name: a link may lead anywhere.
    struct stat status {};
    if (::fstat(file.number(), &status) != 0)
        return {Fault::unreadable, systemErrorSentence(errno)};
    if (S_ISDIR(status.st_mode))
        return {Fault::notRegularFile, QStringLiteral("The path names a folder, not a file.")};
    if (!S_ISREG(status.st_mode))
        return {Fault::notRegularFile, QStringLiteral("The path does not name a regular file.")};
    const QString tooLarge =
        QStringLiteral("The file is larger than %1.").arg(limitText(sizeLimit));
    if (status.st_size > sizeLimit)
        return {Fault::tooLarge, tooLarge};

    // The size is a hint only (files under /proc report 0): read until the end, never more than
    // one byte past the limit, which tells that the limit is passed.
    QByteArray bytes;
    bytes.resize(std::min<qint64>(status.st_size, sizeLimit) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > sizeLimit)
                return {Fault::tooLarge, tooLarge};
            bytes.resize(std::min<qint64>(filled + readChunk, sizeLimit + 1));
        }
        const ssize_t count = ::read(file.number(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {Fault::unreadable, systemErrorSentence(errno)};
        if (count == 0)
            break;
        filled += count;
    }
    bytes.resize(filled);
    return WholeFile(std::move(bytes));
}
