/*
 * Unpacks a zip archive in two passes over the same file. The first reads the headers, checks each
 * entry and adds up the declared sizes; the total is then held against the expansion limit and the
 * free disk space. The second checks the entries again and writes them below a folder held open by
 * descriptor. An entry whose data exceeds its declared size stops the work, so the total approved
 * beforehand stays meaningful.
 */
#include "services/BundleArchiveReader.h"

#include "platform/FileDescriptor.h"
#include "services/BundleError.h"
#include "services/BundlePath.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString readerSystemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString byteCount(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// One entry of the archive, as far as the checks need it.
struct CheckedEntry {
    QStringList components;
    bool isFolder = false;
    bool isClutter = false;
    // Stays 0 for folders and clutter, so they add nothing to the total.
    qint64 size = 0;
};

// One pass over a zip archive's entries.
class ZipReading {
public:
    explicit ZipReading(const QString& path) : archive_(archive_read_new()) {
        archive_read_support_format_zip(archive_);
        if (archive_read_open_filename(archive_, QFile::encodeName(path).constData(), 1 << 16) !=
            ARCHIVE_OK)
            fail();
    }
    ~ZipReading() { archive_read_free(archive_); }
    ZipReading(const ZipReading&) = delete;
    ZipReading& operator=(const ZipReading&) = delete;

    // The next entry, checked; none at the end of the archive.
    std::optional<CheckedEntry> next() {
        // The header belongs to the archive and is reused by the next read, so check copies out
        // what is needed.
        archive_entry* header = nullptr;
        const int status = archive_read_next_header(archive_, &header);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        // Error codes are negative and sink with severity: a warning still leaves a usable entry,
        // while a failed or fatal status ends the reading.
        if (status < ARCHIVE_WARN)
            fail();
        return check(header);
    }

    // The entry's data in blocks, each handed to `write`, at most `size` bytes in all.
    template <class Write>
    void readData(const CheckedEntry& entry, const std::atomic<bool>& cancelled, Write write) {
        qint64 done = 0;
        for (;;) {
            if (cancelled)
                throw BundleCancelled();
            const void* block = nullptr;
            size_t length = 0;
            la_int64_t offset = 0;
            const int status = archive_read_data_block(archive_, &block, &length, &offset);
            if (status == ARCHIVE_EOF)
                break;
            if (status < ARCHIVE_WARN)
                fail();
            // Blocks have to follow one another without a gap, since the data is simply appended.
            // With 60 of 100 declared bytes done, a block of 50 would reach 110 and is refused
            // before it is written.
            if (offset != done || done + qint64(length) > entry.size)
                throw BundleError(QStringLiteral("The bundle's entry \"%1\" holds more than it "
                                                 "declares: the bundle is damaged.")
                                      .arg(entry.components.join(QLatin1Char('/'))));
            write(static_cast<const char*>(block), qint64(length));
            done += qint64(length);
        }
    }

private:
    [[noreturn]] void fail() const {
        const char* reason = archive_error_string(archive_);
        throw BundleError::archiveFailed(reason ? QString::fromUtf8(reason)
                                                : QStringLiteral("not a zip archive"));
    }

    static CheckedEntry check(archive_entry* header) {
        const char* utf8 = archive_entry_pathname_utf8(header);
        // libarchive gives no UTF-8 name when it cannot convert the stored one; the raw bytes are
        // then decoded as a local file name.
        const QString name =
            utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(header));
        const auto components = BundlePath::components(name);
        if (!components)
            throw BundleError(
                QStringLiteral("The bundle holds an entry with an unsafe name (\"%1\"): it "
                               "would be written outside the folder it is unpacked into.")
                    .arg(name));
        CheckedEntry entry{*components, false, BundlePath::isSystemClutter(*components), 0};
        // Clutter leaves before the type and size checks because it is not unpacked: a link among
        // it does not refuse the bundle. Its name has been checked by then.
        if (entry.isClutter)
            return entry;
        const auto type = archive_entry_filetype(header);
        // A hard link can carry the type of a regular file, so the type alone would not reveal it.
        if (archive_entry_hardlink(header) || type == AE_IFLNK)
            throw BundleError(QStringLiteral("The bundle holds a link (\"%1\"); bundles hold "
                                             "only files and folders.")
                                  .arg(name));
        if (type != AE_IFREG && type != AE_IFDIR)
            throw BundleError(QStringLiteral("The bundle holds a special file (\"%1\"); bundles "
                                             "hold only files and folders.")
                                  .arg(name));
        entry.isFolder = type == AE_IFDIR;
        if (!entry.isFolder) {
            // A zip written as a stream can leave the size out of the header. Without it the total
            // could not be judged before unpacking.
            if (!archive_entry_size_is_set(header) || archive_entry_size(header) < 0)
                throw BundleError(QStringLiteral("The bundle's entry \"%1\" does not declare its "
                                                 "size: the bundle is damaged.")
                                      .arg(name));
            entry.size = archive_entry_size(header);
        }
        return entry;
    }

    archive* archive_;
};

// The sum of the entries' declared sizes, after every entry passed its checks.
qint64 checkEntries(const QString& archivePath, const BundleArchiveReader::Limits& limits) {
    ZipReading reading(archivePath);
    qint64 count = 0;
    qint64 total = 0;
    while (const auto entry = reading.next()) {
        if (++count > limits.maxEntries)
            throw BundleError(QStringLiteral("The bundle holds more than %1 entries: it is "
                                             "refused as damaged or hostile.")
                                  .arg(limits.maxEntries));
        // Compares with the room left below the maximum, as the sum itself could overflow.
        if (entry->size > std::numeric_limits<qint64>::max() - total)
            throw BundleError(QStringLiteral("The bundle declares an impossible size."));
        total += entry->size;
    }
    return total;
}

void checkRoom(const QString& archivePath, const QString& folder, qint64 total,
               const BundleArchiveReader::Limits& limits) {
    const qint64 archiveSize = QFileInfo(archivePath).size();
    // The product is capped at the largest qint64 instead of overflowing; maxExpansion is a
    // divisor here and must not be zero. By default a 100000-byte archive may hold 67108864 bytes
    // (the allowance exceeds 10000000), a 1000000-byte one 100000000.
    const qint64 allowed =
        std::max(limits.expansionAllowance,
                 archiveSize > std::numeric_limits<qint64>::max() / limits.maxExpansion
                     ? std::numeric_limits<qint64>::max()
                     : archiveSize * limits.maxExpansion);
    if (total > allowed)
        throw BundleError(QStringLiteral("The bundle would unpack to %1 from %2: it is refused "
                                         "as damaged or hostile.")
                              .arg(byteCount(total), byteCount(archiveSize)));
    // Qt returns -1 when it cannot tell the volume; the check is then skipped.
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    if (available >= 0 && total > available)
        throw BundleError(QStringLiteral("Not enough free space: the bundle needs %1 and %2 "
                                         "are free.")
                              .arg(byteCount(total), byteCount(available)));
}

// The folder where the entry's parent folders are made, one component at a time relative to
// the one before, never through a link.
class FolderTree {
public:
    // The root is looked up by its path once. Later lookups start from this descriptor, so
    // renaming a folder above it meanwhile does not redirect them. A root that is itself a link
    // fails to open.
    explicit FolderTree(const QString& root)
        : root_(::open(QFile::encodeName(root).constData(),
                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (!root_.isOpen())
            throw BundleError(
                QStringLiteral("Could not open %1: %2").arg(root, readerSystemReason()));
    }

    // The innermost of the folders, made where missing.
    FileDescriptor makeFolders(const QStringList& components) const {
        FileDescriptor folder(::dup(root_.number()));
        for (const QString& component : components) {
            const QByteArray name = QFile::encodeName(component);
            // An existing name is accepted here because an earlier entry may have made the folder;
            // the open below then fails if it is a file or a link.
            if (::mkdirat(folder.number(), name.constData(), 0755) != 0 && errno != EEXIST)
                fail(components);
            FileDescriptor inner(::openat(folder.number(), name.constData(),
                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner.isOpen())
                fail(components);
            folder = std::move(inner);
        }
        return folder;
    }

    // A new file; an existing one is never opened.
    FileDescriptor createFile(const QStringList& components) const {
        // Parents are made here as well, because an archive need not list its folders before their
        // files. For "a/b.txt" this is the folder "a"; for "b.txt" it is the root.
        const FileDescriptor folder = makeFolders(components.mid(0, components.size() - 1));
        // O_EXCL makes the open fail when the name is taken, also by an earlier entry of the same
        // archive.
        FileDescriptor file(::openat(folder.number(),
                                     QFile::encodeName(components.last()).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.isOpen())
            fail(components);
        return file;
    }

private:
    [[noreturn]] static void fail(const QStringList& components) {
        throw BundleError(QStringLiteral("Could not unpack \"%1\": %2")
                              .arg(components.join(QLatin1Char('/')), readerSystemReason()));
    }

    FileDescriptor root_;
};

void writeAll(int fd, const char* data, qint64 length, const QStringList& components) {
    while (length > 0) {
        // The system may take less than it is given: if 40000 of 65536 bytes go, the next round
        // continues with the remaining 25536.
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure as well, or the loop could turn forever without progress.
        if (written <= 0)
            throw BundleError(QStringLiteral("Could not unpack \"%1\": %2")
                                  .arg(components.join(QLatin1Char('/')), readerSystemReason()));
        data += written;
        length -= written;
    }
}

} // namespace

void BundleArchiveReader::extract(const QString& archivePath, const QString& folder,
                                  const std::atomic<bool>& cancelled, const Limits& limits) {
    // The inner call runs first, so the entries have passed their checks before the room is
    // judged, and both come before anything is written. The cancel flag is not consulted until the
    // second pass.
    checkRoom(archivePath, folder, checkEntries(archivePath, limits), limits);

    const FolderTree tree(folder);
    ZipReading reading(archivePath);
    while (const auto entry = reading.next()) {
        if (cancelled)
            throw BundleCancelled();
        if (entry->isClutter)
            continue;
        if (entry->isFolder) {
            tree.makeFolders(entry->components);
            continue;
        }
        const FileDescriptor file = tree.createFile(entry->components);
        reading.readData(*entry, cancelled, [&](const char* data, qint64 length) {
            writeAll(file.number(), data, length, entry->components);
        });
    }
}
