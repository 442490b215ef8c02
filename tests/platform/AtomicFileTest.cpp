#include "platform/AtomicFile.h"
#include "support/FullDisk.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString path = TestFiles::write(dir.filePath("show.json"), "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(AtomicFile::write(path, "new contents", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::read(path), "new contents");
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"show.json"});
}

// A write of a few bytes is the one that used to be lost: it failed only inside the final flush,
// after which the empty new file still took the old one's name.
TEST(AtomicFileTest, OnAFullDiskAWriteFailsAndTheOldFileStaysByteForByte) {
    FullDisk disk;
    const QByteArray old = R"({"oscEnabled": true, "oscPort": 9000})";
    const QString path = TestFiles::write(disk.filePath("defaults.json"), old);
    disk.fill();
    for (const qsizetype size : {qsizetype(10), qsizetype(100 * 1024)}) {
        SCOPED_TRACE(size);
        QString error;
        EXPECT_FALSE(AtomicFile::write(path, QByteArray(size, 'n'), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(TestFiles::read(path), old);
        QStringList files = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll("filler");
        EXPECT_EQ(files, QStringList{"defaults.json"}); // no partial new file
    }
    disk.makeRoom();
    QString error;
    EXPECT_TRUE(AtomicFile::write(path, "after", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::read(path), "after");
}

} // namespace
