/*
 * Checks that a save either replaces a file whole or leaves the old one as it was: in ordinary
 * use, through a symbolic link, on a full disk, when the saving process is killed and when several
 * threads save at once. Besides the contents, several tests list the folder, to catch temporary
 * files left beside the target. Permissions get their own checks, because a file put in another's
 * place does not take over its mode by itself.
 */
#include "platform/AtomicFile.h"
#include "support/FullDisk.h"
#include "support/KilledChild.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString path = TestFiles::write(dir.filePath("show.json"), "old");
    // Narrower than the mode a new file usually gets, so a replacement that did not carry the
    // permissions over would show.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(AtomicFile::write(path, "new contents", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::read(path), "new contents");
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"show.json"});
}

TEST(AtomicFileTest, WhoMayReadTheNewFile) {
    // The umask can only be read by setting it, so a value is swapped in and the old one put
    // straight back. It belongs to the whole process, and files made in between would get the
    // wrong mode.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct Case {
        std::optional<mode_t> old; // none: no file yet
        AtomicFile::Access access;
        mode_t expected;
    };
    // asBefore keeps an existing mode and otherwise follows the umask: with 022 a new file gets
    // 0666 & ~022 = 0644. ownerOnly gives 0600 whatever was there before, so it also narrows a
    // 0644 file.
    const Case cases[] = {
        {0644, AtomicFile::Access::asBefore, 0644},
        {0600, AtomicFile::Access::asBefore, 0600},
        {std::nullopt, AtomicFile::Access::asBefore, 0666 & ~mask},
        {0644, AtomicFile::Access::ownerOnly, 0600},
        {0600, AtomicFile::Access::ownerOnly, 0600},
        {std::nullopt, AtomicFile::Access::ownerOnly, 0600},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        if (c.old) {
            // The mode is set by chmod after the file exists, because chmod is not cut down by the
            // umask as creation is.
            TestFiles::write(path, "old");
            ::chmod(QFile::encodeName(path).constData(), *c.old);
        }
        QString error;
        ASSERT_TRUE(AtomicFile::write(path, "new", &error, c.access)) << error.toStdString();
        EXPECT_EQ(TestFiles::read(path), "new");
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        // st_mode also carries the file type, which the mask 0777 removes.
        EXPECT_EQ(status.st_mode & 0777, c.expected)
            << (c.old ? *c.old : 0) << " " << int(c.access);
    }
}

TEST(AtomicFileTest, AFileBehindASymbolicLinkIsReplacedAndTheLinkStays) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("shows"));
    const QString target = TestFiles::write(dir.filePath("shows/show.json"), "old");
    const QString link = dir.filePath("show.json");
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    ASSERT_TRUE(AtomicFile::write(link, "new", &error)) << error.toStdString();
    // A rename onto the link's own path would turn the link into a plain file and leave the target
    // with its old contents. The two checks together rule that out.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestFiles::read(target), "new");
}

// A write of a few bytes is the one that used to be lost: it failed only inside the final flush,
// after which the empty new file still took the old one's name.
TEST(AtomicFileTest, OnAFullDiskAWriteFailsAndTheOldFileStaysByteForByte) {
    FullDisk disk;
    const QByteArray old = R"({"oscEnabled": true, "oscPort": 9000})";
    const QString path = TestFiles::write(disk.filePath("defaults.json"), old);
    disk.fill();
    // The larger size adds a write that can run out of room before the final flush.
    for (const qsizetype size : {qsizetype(10), qsizetype(100 * 1024)}) {
        SCOPED_TRACE(size);
        QString error;
        EXPECT_FALSE(AtomicFile::write(path, QByteArray(size, 'n'), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(TestFiles::read(path), old);
        QStringList files = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        // This entry belongs to the filled disk and not to the write under test.
        files.removeAll("filler");
        EXPECT_EQ(files, QStringList{"defaults.json"}); // no partial new file
    }
    // With room again the same path must take a save, so the failed tries may leave nothing behind
    // that blocks it.
    disk.makeRoom();
    QString error;
    EXPECT_TRUE(AtomicFile::write(path, "after", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::read(path), "after");
}

// Saves killed at random moments, as a crash or a power cut stops the program, leave the file
// whole, old or new; what they left beside it has the file's permissions and goes with the next
// save, and the other files of the folder stay, also those whose names are like ours.
TEST(AtomicFileTest, WhatKilledSavesLeftGoesWithTheNextSaveAndNothingElseDoes) {
    QTemporaryDir dir;
    const QString path = TestFiles::write(dir.filePath("P.json"), "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // Names close to that of a temporary file for P.json: one ends in saved instead of saving,
    // another has the right ending but starts with Q.json. A clean-up that matched too loosely
    // would delete them.
    const QStringList others{"P.json.bak", "P.json.1u6szan8hiw8f", "P.json.0123456789abcdef.saved",
                             "Q.json.0123456789abcdef.saving"};
    for (const QString& other : others)
        TestFiles::write(dir.filePath(other), "another program's");
    const QStringList untouched = QStringList(others) << "P.json";
    // Lists what is in the folder besides the target and the other programs' files. Hidden files
    // are included, so a leftover cannot go unseen because of a leading dot.
    const auto leftovers = [&] {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& file : untouched)
            files.removeAll(file);
        return files;
    };

    // At 4 MiB a save takes long enough for a kill to have a fair chance of landing inside it.
    const QByteArray big(4 * 1024 * 1024, 'n');
    int killedMidway = 0;
    // Chance decides whether a kill leaves something behind, so the loop goes on until three
    // leftovers were counted or 20 runs are over.
    for (int run = 0; run < 20 && killedMidway < 3; ++run) {
        runInChild(
            [&] {
                QString error;
                // Saves again and again until the process is killed; a failed save ends the loop
                // as well.
                while (AtomicFile::write(path, big, &error)) {
                }
            },
            20000 + QRandomGenerator::global()->bounded(30000));
        const QByteArray saved = TestFiles::read(path);
        EXPECT_TRUE(saved == "old" || saved == big) << "run " << run;
        for (const QString& leftover : leftovers()) {
            ++killedMidway;
            EXPECT_EQ(QFileInfo(dir.filePath(leftover)).permissions(),
                      QFileInfo(path).permissions());
        }
    }
    // With no leftover the checks below would pass without having tested the clean-up, so the test
    // fails here instead.
    ASSERT_GT(killedMidway, 0) << "no save was killed midway";
    QString error;
    ASSERT_TRUE(AtomicFile::write(path, "after", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::read(path), "after");
    EXPECT_EQ(leftovers().join(u' ').toStdString(), "");
    for (const QString& other : others)
        EXPECT_EQ(TestFiles::read(dir.filePath(other)), "another program's") << other.toStdString();
}

// The clean-up of one save never takes the new file of another that is under way.
TEST(AtomicFileTest, SavesOfOneFileAtTheSameTimeAllSucceed) {
    QTemporaryDir dir;
    const QString path = TestFiles::write(dir.filePath("defaults.json"), "old");
    std::atomic<int> failures = 0;
    std::vector<std::thread> savers;
    // Four threads, with the letters a to d, make 50 saves each, 200 in total. The letter is
    // copied into each thread because the loop goes on changing it.
    for (char fill = 'a'; fill < 'e'; ++fill)
        savers.emplace_back([&, fill] {
            for (int save = 0; save < 50; ++save) {
                QString error;
                if (!AtomicFile::write(path, QByteArray(256 * 1024, fill), &error))
                    ++failures;
            }
        });
    for (std::thread& saver : savers)
        saver.join();
    EXPECT_EQ(failures, 0);
    const QByteArray saved = TestFiles::read(path);
    EXPECT_EQ(saved.size(), 256 * 1024);
    // If each byte equals the first, the file is one thread's save from start to end and no
    // mixture. Which thread came last is left open.
    EXPECT_EQ(saved.count(saved.at(0)), saved.size());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"defaults.json"});
}

} // namespace
