/*
 * Writes the entries in list order into a part file and renames it to the destination at the end.
 * ZipPartFile owns the descriptor, the libarchive writer and the part file: write adds the entries
 * one after another, then commit finishes the archive, syncs it and renames it. An exception
 * thrown while entries are added or committed unwinds through the destructor, which deletes the
 * part file.
 */
#include "services/BundleArchiveWriter.h"

#include "services/BundleEntry.h"
#include "services/BundleError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr qint64 archiveBlockSize = 1 << 20;

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// One zip archive being written to its part file. Until `commit`, destroying it removes the
// part file.
class ZipPartFile {
public:
    // The part file lies beside the destination so that the final rename stays on one file system.
    // The random 64-bit suffix keeps exports apart, and O_EXCL fails on a name that exists.
    explicit ZipPartFile(const QString& destination)
        : partPath_(destination + QStringLiteral(".part-") +
                    QString::number(QRandomGenerator::global()->generate64(), 16)),
          destination_(destination) {
        fd_ = ::open(QFile::encodeName(partPath_).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0)
            throw BundleError(QStringLiteral("Could not create %1: %2")
                                  .arg(QFileInfo(partPath_).fileName(), systemReason()));
        archive_ = archive_write_new();
        if (archive_write_set_format_zip(archive_) != ARCHIVE_OK ||
            archive_write_open_fd(archive_, fd_) != ARCHIVE_OK)
            fail();
    }

    // The order matters: freeing an archive that is still open may write its last bytes through
    // fd_, so the descriptor is closed afterwards. After a commit fd_ is -1 and the part file has
    // its new name, so just the archive is freed.
    ~ZipPartFile() {
        if (archive_)
            archive_write_free(archive_);
        if (fd_ >= 0)
            ::close(fd_);
        if (!isCommitted_)
            ::unlink(QFile::encodeName(partPath_).constData());
    }

    ZipPartFile(const ZipPartFile&) = delete;
    ZipPartFile& operator=(const ZipPartFile&) = delete;

    void add(const BundleEntry& entry, const std::atomic<bool>& cancelled) {
        // Media is stored: it does not shrink, and deflating it would only cost time.
        if ((entry.isCompressed ? archive_write_zip_set_compression_deflate(archive_)
                                : archive_write_zip_set_compression_store(archive_)) != ARCHIVE_OK)
            fail();
        // The calls below can throw, so the header is held by a pointer that frees it on each way
        // out.
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> header(archive_entry_new(),
                                                                             &archive_entry_free);
        archive_entry_set_pathname_utf8(header.get(), entry.archivePath.toUtf8().constData());
        // Entries carry the time of the export, not that of their source file.
        archive_entry_set_mtime(header.get(), ::time(nullptr), 0);
        switch (entry.kind) {
        case BundleEntry::Kind::folder:
            archive_entry_set_filetype(header.get(), AE_IFDIR);
            archive_entry_set_perm(header.get(), 0755);
            writeHeader(header.get());
            return;
        case BundleEntry::Kind::bytes:
            writeRegularHeader(header.get(), entry.bytes.size());
            writeData(entry.bytes.constData(), entry.bytes.size());
            return;
        case BundleEntry::Kind::file:
            streamFile(header.get(), entry, cancelled);
            return;
        }
    }

    // Finishes the archive, puts it on the disk and gives it the destination's name.
    void commit() {
        // Closing writes the zip's directory at the end of the file, so it has to come before the
        // sync.
        if (archive_write_close(archive_) != ARCHIVE_OK)
            fail();
        // Synced before the rename, so that a crash does not leave the destination's name on
        // contents not yet on the disk. fd_ becomes -1 even when close fails, which keeps the
        // destructor from closing the number twice.
        if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0)
            throw BundleError(QStringLiteral("Could not write the bundle: %1").arg(systemReason()));
        if (::rename(QFile::encodeName(partPath_).constData(),
                     QFile::encodeName(destination_).constData()) != 0)
            throw BundleError(QStringLiteral("Could not replace %1: %2")
                                  .arg(QFileInfo(destination_).fileName(), systemReason()));
        isCommitted_ = true;
    }

private:
    [[noreturn]] void fail() const {
        const char* reason = archive_error_string(archive_);
        throw BundleError::archiveFailed(reason ? QString::fromUtf8(reason)
                                                : QStringLiteral("unknown error"));
    }

    void writeHeader(archive_entry* header) {
        // A warning counts as a failure here, whereas the reader lets warnings pass.
        if (archive_write_header(archive_, header) != ARCHIVE_OK)
            fail();
    }

    void writeRegularHeader(archive_entry* header, qint64 size) {
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0644);
        archive_entry_set_size(header, size);
        writeHeader(header);
    }

    void writeData(const char* data, qint64 size) {
        if (archive_write_data(archive_, data, size_t(size)) != la_ssize_t(size))
            fail();
    }

    void streamFile(archive_entry* header, const BundleEntry& entry,
                    const std::atomic<bool>& cancelled) {
        QFile source(entry.sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            throw BundleError(QStringLiteral("Could not read %1: %2")
                                  .arg(entry.sourcePath, source.errorString()));
        // The size is fixed here because the header that declares it goes before the data. A file
        // that grows meanwhile is cut at this size; one that shrinks ends in an error. An empty
        // one skips the loop.
        const qint64 size = source.size();
        writeRegularHeader(header, size);
        QByteArray block(archiveBlockSize, Qt::Uninitialized);
        qint64 written = 0;
        while (written < size) {
            if (cancelled)
                throw BundleCancelled();
            // A file of 2500000 bytes goes in blocks of 1048576, 1048576 and 402848.
            const qint64 count =
                source.read(block.data(), std::min(archiveBlockSize, size - written));
            if (count <= 0)
                throw BundleError(QStringLiteral("Could not read %1: %2")
                                      .arg(entry.sourcePath,
                                           count < 0 ? source.errorString()
                                                     : QStringLiteral("the file became shorter")));
            writeData(block.constData(), count);
            written += count;
        }
    }

    QString partPath_;
    QString destination_;
    int fd_ = -1;
    archive* archive_ = nullptr;
    bool isCommitted_ = false;
};

} // namespace

void BundleArchiveWriter::write(const QString& destination, const QList<BundleEntry>& entries,
                                const std::atomic<bool>& cancelled,
                                const BundleProgressReport& report) {
    qsizetype videoCount = 0;
    for (const BundleEntry& entry : entries)
        videoCount += entry.isVideo ? 1 : 0;

    ZipPartFile archive(destination);
    // With four videos the first reports 0 before it is written and 0.25 after. The division is
    // done for videos alone, so videoCount is at least 1 there. Without videos the two counts are
    // equal from the start, and each entry reports compressingBundle.
    qsizetype videosWritten = 0;
    for (const BundleEntry& entry : entries) {
        if (cancelled)
            throw BundleCancelled();
        // The folders go first, before any video: they say nothing.
        if (entry.isVideo)
            report({BundlePhase::collectingFiles, float(videosWritten) / float(videoCount),
                    entry.shownName});
        else if (videosWritten == videoCount)
            report({BundlePhase::compressingBundle, 0, QFileInfo(destination).fileName()});
        archive.add(entry, cancelled);
        if (entry.isVideo)
            report({BundlePhase::collectingFiles, float(++videosWritten) / float(videoCount),
                    entry.shownName});
    }
    // The last look at the cancel flag: once commit starts, it is no longer consulted.
    if (cancelled)
        throw BundleCancelled();
    archive.commit();
}
