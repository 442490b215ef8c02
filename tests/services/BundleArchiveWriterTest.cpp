#include "services/BundleArchiveWriter.h"

#include "services/BundleEntry.h"

#include "ZipTestArchive.h"
#include "support/KilledChild.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// An export killed at any moment never leaves a damaged file under the bundle's name: the
// bundle that was there before is still whole, or the new one is complete.
TEST(BundleArchiveWriterTest, AnExportKilledAnywhereLeavesTheOldBundleOrTheWholeNewOne) {
    QTemporaryDir work;
    const QString video = TestFiles::write(work.filePath(QStringLiteral("clip.mp4")),
                                           QByteArray(24 * 1024 * 1024, 'v'));
    const QString destination = work.filePath(QStringLiteral("Show.corvanel"));
    const QByteArray oldBundle = "the bundle of last week";
    const QList<BundleEntry> entries{BundleEntry::folder(QStringLiteral("videos")),
                                     {BundleEntry::Kind::file,
                                      QStringLiteral("videos/clip.mp4"),
                                      video,
                                      {},
                                      false,
                                      true,
                                      QStringLiteral("clip.mp4")},
                                     BundleEntry::text(QStringLiteral("project.json"), "{}")};

    // A child process writes the bundle; it is killed at a random moment of the time one
    // whole export takes (measured first), or a little after.
    const auto exportInChild = [&](std::optional<qint64> killAfterMicroseconds) {
        TestFiles::write(destination, oldBundle);
        return runInChild(
            [&] {
                const std::atomic<bool> never = false;
                BundleArchiveWriter::write(destination, entries, never,
                                           [](const BundleProgress&) {});
            },
            killAfterMicroseconds);
    };
    const qint64 wholeExport = exportInChild(std::nullopt);
    ASSERT_EQ(zipDirectory(TestFiles::read(destination)).size(), entries.size());

    int completed = 0;
    for (int run = 0; run < 20; ++run) {
        exportInChild(QRandomGenerator::global()->bounded(wholeExport * 6 / 5));
        const QByteArray written = TestFiles::read(destination);
        if (written == oldBundle)
            continue;
        ++completed;
        EXPECT_EQ(zipDirectory(written).size(), entries.size()) << "run " << run;
    }
    RecordProperty("completed", completed);
}
