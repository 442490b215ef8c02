/*
 * Checks that reading a whole file under a byte limit gives either its bytes or a fault with an
 * error text, and that it returns for paths that could block or never end. One table runs files, a
 * folder, a FIFO, a link and special files through the reader; the permission fault and the exact
 * error texts are checked after it.
 */
#include "platform/WholeFile.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedFileAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fault = WholeFile::Fault;

TEST(WholeFileHostileInput, ReadsOnlyRegularFilesUpToTheLimitWithoutBlocking) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToFifo = dir.filePath("link.json");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString exact = TestFiles::write(dir.filePath("exact.json"), QByteArray(100, 'a'));
    const QString over = TestFiles::write(dir.filePath("over.json"), QByteArray(101, 'a'));
    const QString locked = TestFiles::write(dir.filePath("locked.json"), "secret");
    // The owner may write but not read, so opening the file for reading is refused.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    UnprivilegedFileAccess::openFolderToOthers(dir.path());

    const struct {
        const char* name;
        QString path;
        qint64 limit;
        Fault fault;
    } cases[] = {
        {"a regular file of exactly the limit", exact, 100, Fault::none},
        {"one byte over the limit", over, 100, Fault::tooLarge},
        {"nothing there", dir.filePath("gone.json"), 100, Fault::missing},
        {"a folder", dir.path(), 100, Fault::notRegularFile},
        {"a FIFO nobody writes to", fifo, 100, Fault::notRegularFile},
        {"a link to a FIFO", linkToFifo, 100, Fault::notRegularFile},
        {"a device without end", "/dev/zero", 100, Fault::notRegularFile},
        // Files under /proc give their size as 0: the limit holds all the same.
        {"a /proc file over the limit", "/proc/self/environ", 4, Fault::tooLarge},
        {"a /proc file within the limit", "/proc/self/environ", 1 << 20, Fault::none},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const WholeFile file = WholeFile::read(row.path, row.limit);
        EXPECT_EQ(file.fault(), row.fault) << file.error().toStdString();
        EXPECT_EQ(file.isRead(), row.fault == Fault::none);
        EXPECT_EQ(file.error().isEmpty(), row.fault == Fault::none);
        // A failed read hands over no bytes at all, not even the first 100 of the file with 101.
        // Rows that expect no fault must name files with content.
        if (file.isRead())
            EXPECT_FALSE(file.bytes().isEmpty());
        else
            EXPECT_TRUE(file.bytes().isEmpty());
    }
    {
        // A superuser can read a file whatever its mode, so this read needs ordinary rights. The
        // block keeps the helper object away from the reads below.
        UnprivilegedFileAccess asUser;
        const WholeFile file = WholeFile::read(locked, 100);
        EXPECT_EQ(file.fault(), Fault::unreadable);
        EXPECT_EQ(file.error(), "Permission denied.");
    }
    EXPECT_EQ(WholeFile::read(exact, 100).bytes(), QByteArray(100, 'a'));
    EXPECT_EQ(WholeFile::read(over, 100).error(), "The file is larger than 100 bytes.");
    EXPECT_EQ(WholeFile::read(dir.path(), 100).error(), "The path names a folder, not a file.");
}

} // namespace
