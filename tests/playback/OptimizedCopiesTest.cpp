/*
 * Checks how optimized copies are named, found, measured and cleared, using real files in a
 * temporary folder. The fixture points the copies at that folder, and the tests then place files
 * in it under names that have the copy form or narrowly miss it. The later tests lean on the
 * naming rules checked first: optimizedPath gives the place where a source's copy must lie, and
 * existingOptimizedPath decides whether the file there still counts. The last two tests change
 * contents, sizes and file times to separate the reasons for turning a copy down.
 */
#include "playback/OptimizedCopies.h"

#include "support/ClipMaker.h"
#include "support/StampedCopy.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OptimizedCopiesTest : public ::testing::Test {
protected:
    OptimizedCopiesTest() { copies.setOutputDirectory(folder.path()); }

    // The order matters: copies takes the store from defaults when it is built, and the
    // constructor body needs folder, so both are declared before it.
    QTemporaryDir folder;
    TemporaryDefaults defaults;
    OptimizedCopies copies{defaults.store};
};

TEST_F(OptimizedCopiesTest, NamesACopyAfterTheSourcesNameAndAHashOfItsPath) {
    struct Case {
        const char* path;
        const char* base;
    };
    // The first two differ only in their folder, "a.b.c.mov" shows that just the last suffix is
    // dropped, and "take1" has no suffix to drop.
    const Case cases[] = {{"/shows/a/Clip 01.MOV", "Clip 01"},
                          {"/shows/b/Clip 01.MOV", "Clip 01"},
                          {"/shows/a.b.c.mov", "a.b.c"},
                          {"/shows/take1", "take1"}};
    QStringList hashes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString name = OptimizedCopies::copyName(QString::fromUtf8(c.path));
        // Without the escape, the dots of "a.b.c" would match any character. The 16 hex digits are
        // 8 bytes of hash.
        const QRegularExpression form(QRegularExpression::escape(QString::fromUtf8(c.base)) +
                                      QStringLiteral("_([0-9a-f]{16})_hevc\\.mov"));
        const QRegularExpressionMatch match = form.match(name);
        // The pattern is not anchored, so comparing the lengths is what makes it cover the whole
        // name. A failure ends the test here, so every case has its hash in the list when it is
        // indexed below.
        ASSERT_TRUE(match.hasMatch() && match.capturedLength() == name.size())
            << name.toStdString();
        EXPECT_TRUE(OptimizedCopies::isCopyName(name));
        hashes << match.captured(1);
    }
    // Both files are called "Clip 01.MOV"; only the folder in the hashed path keeps their copies
    // from sharing one name.
    EXPECT_NE(hashes[0], hashes[1]);
    // The first 8 bytes of the SHA-256 of the path's UTF-8 bytes.
    EXPECT_EQ(
        OptimizedCopies::copyName(QStringLiteral("/x.mov")),
        QStringLiteral("x_%1_hevc.mov")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash("/x.mov", QCryptographicHash::Sha256).left(8).toHex())));
    EXPECT_EQ(
        copies.optimizedPath(QStringLiteral("/shows/take1")),
        QDir(folder.path()).filePath(OptimizedCopies::copyName(QStringLiteral("/shows/take1"))));
}

TEST_F(OptimizedCopiesTest, RecognisesOnlyTheExactFormOfACopysName) {
    EXPECT_TRUE(OptimizedCopies::isCopyName(QStringLiteral("clip_0123456789abcdef_hevc.mov")));
    // Each name misses by one detail: upper-case digits, 15 digits instead of 16, a trailing
    // .part, an empty base, no hash, and neither hash nor ending.
    for (const char* name : {"clip_0123456789ABCDEF_hevc.mov", "clip_0123456789abcde_hevc.mov",
                             "clip_0123456789abcdef_hevc.mov.part", "_0123456789abcdef_hevc.mov",
                             "clip_hevc.mov", "clip2.mov"})
        EXPECT_FALSE(OptimizedCopies::isCopyName(QString::fromUtf8(name))) << name;
    // A copy made elsewhere belongs to a source of the same name only, not of a longer one.
    const QString take = QStringLiteral("/venue/take.mp4");
    // The digits are made up and still pass: the hash is not compared with that of the path,
    // because a copy made elsewhere was named after another path.
    EXPECT_TRUE(
        OptimizedCopies::isCopyNameFor(QStringLiteral("take_0123456789abcdef_hevc.mov"), take));
    EXPECT_FALSE(
        OptimizedCopies::isCopyNameFor(QStringLiteral("take2_0123456789abcdef_hevc.mov"), take));
    EXPECT_FALSE(OptimizedCopies::isCopyNameFor(
        QStringLiteral("take_0123456789abcdef_hevc.mov.part"), take));
}

TEST_F(OptimizedCopiesTest, TheFolderIsTheStoredOneOrTheDefaultAndIsCreatedWhenMissing) {
    // Neither "nested" nor "copies" exists yet, so the whole chain of folders has to be created.
    const QString chosen = folder.filePath(QStringLiteral("nested/copies"));
    copies.setOutputDirectory(chosen);
    EXPECT_EQ(copies.outputDirectory(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(defaults.store.stringValue(OptimizedCopies::outputDirectoryKey), chosen);

    // Choosing no folder removes the key instead of storing an empty value under it.
    copies.setOutputDirectory(std::nullopt);
    EXPECT_FALSE(defaults.store.contains(OptimizedCopies::outputDirectoryKey));
    EXPECT_TRUE(
        OptimizedCopies::defaultOutputDirectory().endsWith(QStringLiteral("/Corvanel/Optimized")));
}

TEST_F(OptimizedCopiesTest, DisplayPathWritesOnlyAWholeHomeFolderAsTilde) {
    // HOME belongs to the whole process, so it is put back at the end. The loop uses EXPECT, which
    // lets a failing case still reach that line.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = folder.filePath(QStringLiteral("al"));
    struct Case {
        QString folder;
        QString shown;
    };
    // With the home folder ".../al", the path ".../alice/x" begins with the same text but lies
    // outside it. The comparison must therefore end at a folder boundary.
    const Case cases[] = {
        {home + QStringLiteral("/Optimized"), QStringLiteral("~/Optimized")},
        {home, QStringLiteral("~")},
        {home + QStringLiteral("ice/x"), home + QStringLiteral("ice/x")},
        {folder.filePath(QStringLiteral("srv")), folder.filePath(QStringLiteral("srv"))}};
    qputenv("HOME", QFile::encodeName(home));
    for (const Case& c : cases) {
        copies.setOutputDirectory(c.folder);
        EXPECT_EQ(copies.displayPath(), c.shown) << c.folder.toStdString();
    }
    qputenv("HOME", savedHome);
}

TEST_F(OptimizedCopiesTest, UsedSpaceAndClearingCountOnlyTheCopies) {
    const QString copy = folder.filePath(QStringLiteral("a_0123456789abcdef_hevc.mov"));
    // The four files have different sizes, so a wrong total tells which was counted: 1500 would
    // mean the notes, 1300 the part file and 1200 the copy in the subfolder.
    TestFiles::write(copy, QByteArray(1000, 'c'));
    TestFiles::write(folder.filePath(QStringLiteral("notes.txt")), QByteArray(500, 'n'));
    TestFiles::write(folder.filePath(QStringLiteral("b_0123456789abcdef_hevc.mov.part")),
                     QByteArray(300, 'p'));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    TestFiles::write(folder.filePath(QStringLiteral("sub/c_0123456789abcdef_hevc.mov")),
                     QByteArray(200, 's'));

    EXPECT_EQ(copies.cacheSize(), 1000);
    copies.clearCache();
    EXPECT_EQ(copies.cacheSize(), 0);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("sub/c_0123456789abcdef_hevc.mov"))));

    // Unfinished files have a clean-up of their own; it too must leave unrelated files alone.
    copies.removeStaleParts();
    EXPECT_FALSE(
        QFile::exists(folder.filePath(QStringLiteral("b_0123456789abcdef_hevc.mov.part"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("notes.txt"))));
}

TEST_F(OptimizedCopiesTest, ACopyCountsOnlyWhileItIsNewerThanItsSource) {
    const QString source = TestFiles::write(folder.filePath(QStringLiteral("source.mov")), "src");
    EXPECT_FALSE(copies.existingOptimizedPath(source));
    // Not a movie recording the source's size: not this source's copy.
    const QString copy = TestFiles::write(copies.optimizedPath(source), "not a movie");
    EXPECT_FALSE(copies.existingOptimizedPath(source));
    // A source that is gone leaves its copy in use.
    QFile::remove(source);
    // With no source left there is no time or size to compare, so even these bytes that are no
    // movie are accepted.
    EXPECT_EQ(copies.existingOptimizedPath(source), copy);
}

TEST_F(OptimizedCopiesTest, AStampedCopyIsFoundUntilItsSourceChanges) {
    ClipMaker clips;
    const QString source = clips.make(ClipMaker::Spec().seconds(0.5));
    const QString copy = copies.optimizedPath(source);
    ASSERT_TRUE(makeStampedCopy(source, copy));
    EXPECT_EQ(copies.existingOptimizedPath(source), copy);

    // A new edit under the same path: bigger and newer than the copy.
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    // A full minute ahead, so that "newer" does not depend on how quickly the test runs.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_FALSE(copies.existingOptimizedPath(source));
    // Newer than the changed source again, the copy still records the old size.
    QFile copyFile(copy);
    // ReadWrite keeps the contents; WriteOnly alone would truncate the file and lose the recorded
    // size that this step is about.
    ASSERT_TRUE(copyFile.open(QIODevice::ReadWrite));
    // At 120 s against the source's 60 s the copy passes on age, which leaves the size, 4 bytes
    // short after "more" was appended, as the reason to refuse it.
    copyFile.setFileTime(QDateTime::currentDateTime().addSecs(120),
                         QFileDevice::FileModificationTime);
    copyFile.close();
    EXPECT_FALSE(copies.existingOptimizedPath(source));
}

} // namespace
