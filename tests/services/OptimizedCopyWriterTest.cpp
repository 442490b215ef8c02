/*
 * Encodes a short clip in child processes that are killed at random moments, then checks what is
 * on disk. A first run without a kill gives the time span from which the later kill moments are
 * drawn. The parent opens whatever copy it finds and finally clears the leftovers, as a killed
 * child cannot do that itself.
 */
#include "services/OptimizedCopyWriter.h"

#include "platform/UserDefaults.h"
#include "platform/media/MediaFile.h"
#include "playback/OptimizedCopies.h"
#include "support/ClipMaker.h"
#include "support/KilledChild.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// An encode killed at any moment never leaves a file under the copy's name that is not a whole
// copy; what it left behind goes at the next start.
TEST(OptimizedCopyWriterTest, AnEncodeKilledAnywhereLeavesNoPartialCopy) {
    ClipMaker clips;
    const QString source = clips.make(ClipMaker::Spec()
                                          .codec(ClipMaker::Codec::ProRes)
                                          .container("mov")
                                          .seconds(1)
                                          .size(160, 90));
    QTemporaryDir work;
    UserDefaults store(work.filePath(QStringLiteral("defaults.json")));
    OptimizedCopies copies(store);
    copies.setOutputDirectory(work.filePath(QStringLiteral("copies")));
    // Asked for after the output folder is set, so that the path lies in the temporary folder.
    const QString copy = copies.optimizedPath(source);

    const auto encodeInChild = [&](std::optional<qint64> killAfterMicroseconds) {
        // Without this, a copy from an earlier run would pass for the result of this one.
        QFile::remove(copy);
        return runInChild(
            [&] {
                const std::atomic<bool> never = false;
                std::atomic<float> progress = 0;
                OptimizedCopyWriter::write(source, copy, never, progress);
            },
            killAfterMicroseconds);
    };
    const qint64 wholeEncode = encodeInChild(std::nullopt);
    ASSERT_TRUE(QFile::exists(copy));

    for (int run = 0; run < 8; ++run) {
        // `bounded` gives a value from 0 up to, but not including, the length of the whole encode.
        encodeInChild(QRandomGenerator::global()->bounded(wholeEncode));
        // No copy at all is a valid outcome of a kill; only one that exists has to be whole.
        if (!QFile::exists(copy))
            continue;
        QString error;
        const auto file = MediaFile::open(copy, nullptr, &error);
        ASSERT_TRUE(file) << "run " << run << ": " << error.toStdString();
        EXPECT_NEAR(file->duration(), 1.0, 0.1) << "run " << run;
    }
    copies.removeStaleParts();
    // Hidden files are listed too, so a leftover part with a dot name would also fail this. The
    // last run decides whether one copy or nothing remains.
    EXPECT_EQ(QDir(copies.outputDirectory()).entryList(QDir::Files | QDir::Hidden),
              QFile::exists(copy) ? QStringList{QFileInfo(copy).fileName()} : QStringList{});
}
