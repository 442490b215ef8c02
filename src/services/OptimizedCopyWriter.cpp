/*
 * Encodes a source video to a temporary file and renames it to its final name once its bytes are
 * on the disk. The steps run in a fixed order, encode, sync, rename, and a failed step removes the
 * temporary file and returns the error.
 */
#include "services/OptimizedCopyWriter.h"

#include "platform/media/HevcEncoder.h"
#include "platform/media/OptimizedCopyStamp.h"
#include "playback/OptimizedCopies.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Flushes the file's bytes to the disk; false when that fails.
bool reachesDisk(const QString& path) {
    // The encoder has finished with the file by now, so it is opened again just to get a
    // descriptor for fsync.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool isSynced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return isSynced;
}

} // namespace

TranscodeResult OptimizedCopyWriter::write(const QString& sourcePath, const QString& copyPath,
                                           const std::atomic<bool>& cancel,
                                           std::atomic<float>& progress) {
    const QString part = OptimizedCopies::partPath(copyPath);
    // A run that was killed may have left its temporary file behind.
    QFile::remove(part);
    HevcEncoder::Settings settings;
    // Stamps the copy with the source's size in bytes, taken before the encode starts.
    settings.metadata << qMakePair(OptimizedCopyStamp::sourceSizeKey,
                                   QByteArray::number(QFileInfo(sourcePath).size()));
    const HevcEncoder::Outcome outcome =
        HevcEncoder::encode(sourcePath, part, settings, cancel, progress);
    if (outcome.status != HevcEncoder::Status::Completed) {
        QFile::remove(part);
        return TranscodeResult::failure(outcome.status == HevcEncoder::Status::Cancelled
                                            ? TranscodeError::cancelled()
                                            : TranscodeError::failed(outcome.errorText));
    }
    // Syncing comes first: a rename that reached the disk before the data could leave a broken
    // file under the final name after a power cut.
    if (!reachesDisk(part) || std::rename(QFile::encodeName(part).constData(),
                                          QFile::encodeName(copyPath).constData()) != 0) {
        // Read before the removal below, which can overwrite errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return TranscodeResult::failure(TranscodeError::failed(
            QStringLiteral("The optimised copy could not be saved (%1).").arg(reason)));
    }
    return TranscodeResult::success(copyPath);
}
