#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <functional>

// Writes zip archives entry by entry with libarchive, as the tests need them: hostile ones
// included (links, devices, names that leave the folder). The archive is complete once the
// writer goes away.
class ZipTestArchive {
public:
    explicit ZipTestArchive(const QString& path) : archive_(archive_write_new()) {
        archive_write_set_format_zip(archive_);
        EXPECT_EQ(archive_write_open_filename(archive_, QFile::encodeName(path).constData()),
                  ARCHIVE_OK);
    }
    ~ZipTestArchive() {
        archive_write_close(archive_);
        archive_write_free(archive_);
    }
    ZipTestArchive(const ZipTestArchive&) = delete;
    ZipTestArchive& operator=(const ZipTestArchive&) = delete;

    void file(const QString& name, const QByteArray& bytes) {
        add(name, AE_IFREG, bytes.size(), [&](archive_entry*) {});
        archive_write_data(archive_, bytes.constData(), size_t(bytes.size()));
    }
    // `size` zero bytes, deflated (the writer's default), written a block at a time.
    void zeros(const QString& name, qint64 size) {
        add(name, AE_IFREG, size, [](archive_entry*) {});
        const QByteArray block(1 << 20, '\0');
        for (qint64 left = size; left > 0; left -= block.size())
            archive_write_data(archive_, block.constData(),
                               size_t(std::min<qint64>(left, block.size())));
    }
    // Entries added from here on are stored as they are, not deflated. Many small entries want
    // this: the writer makes and frees a compressor of a quarter megabyte for every deflated one.
    void storeFromHere() {
        archive_write_zip_set_compression_store(archive_);
    }
    void folder(const QString& name) {
        add(name, AE_IFDIR, 0, [](archive_entry*) {});
    }
    void symlink(const QString& name, const QString& target) {
        add(name, AE_IFLNK, 0, [&](archive_entry* entry) {
            archive_entry_set_symlink(entry, QFile::encodeName(target).constData());
        });
    }
    void hardlink(const QString& name, const QString& target) {
        add(name, AE_IFREG, 0, [&](archive_entry* entry) {
            archive_entry_set_hardlink(entry, QFile::encodeName(target).constData());
        });
    }

private:
    void add(const QString& name, mode_t type, qint64 size,
             const std::function<void(archive_entry*)>& more) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, size);
        more(entry);
        archive_write_header(archive_, entry);
        archive_entry_free(entry);
    }

    archive* archive_;
};

// The entries of a zip archive as its central directory lists them: name and compression
// method (0 stored, 8 deflated).
struct ZipDirectoryEntry {
    QString name;
    int method = -1;
};

// Zip archives keep a file's type in the Unix mode of its central directory record, which
// libarchive writes only for files, folders and links. A device entry is made by changing that
// mode of the named entry afterwards.
inline void setUnixMode(const QString& path, const QString& entryName, quint32 mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    const QByteArray record = QByteArray("PK\x01\x02", 4);
    for (qsizetype at = zip.indexOf(record); at >= 0; at = zip.indexOf(record, at + 4)) {
        const int nameLength = int(quint8(zip[at + 28])) | int(quint8(zip[at + 29])) << 8;
        if (zip.mid(at + 46, nameLength) != entryName.toUtf8())
            continue;
        const quint32 attributes = mode << 16;
        for (int i = 0; i < 4; ++i)
            zip[at + 38 + i] = char((attributes >> (8 * i)) & 0xff);
    }
    file.seek(0);
    file.write(zip);
}

inline QList<ZipDirectoryEntry> zipDirectory(const QByteArray& zip) {
    const auto u16 = [&](qsizetype at) {
        return int(quint8(zip[at])) | int(quint8(zip[at + 1])) << 8;
    };
    const auto u32 = [&](qsizetype at) {
        return qsizetype(u16(at)) | qsizetype(u16(at + 2)) << 16;
    };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    QList<ZipDirectoryEntry> entries;
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const int nameLength = u16(at + 28);
        entries.append({QString::fromUtf8(zip.mid(at + 46, nameLength)), u16(at + 10)});
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return entries;
}
