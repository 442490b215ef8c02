#include "services/BundleArchiveWriter.h"

#include "services/BundleEntry.h"

#include "ZipTestArchive.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

    int completed = 0;
    for (int run = 0; run < 20; ++run) {
        TestFiles::write(destination, oldBundle);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::atomic<bool> never = false;
            BundleArchiveWriter::write(destination, entries, never, [](const BundleProgress&) {});
            ::_exit(0);
        }
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(60'000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray written = TestFiles::read(destination);
        if (written == oldBundle)
            continue;
        ++completed;
        EXPECT_EQ(zipDirectory(written).size(), entries.size()) << "run " << run;
    }
    RecordProperty("completed", completed);
}
