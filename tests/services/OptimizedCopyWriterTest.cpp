#include "services/OptimizedCopyWriter.h"

#include "platform/UserDefaults.h"
#include "platform/media/MediaFile.h"
#include "playback/OptimizedCopies.h"
#include "support/ClipMaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// An encode killed at any moment never leaves a file under the copy's name that is not a whole
// copy; what it left behind goes at the next start.
TEST(OptimizedCopyWriterTest, AnEncodeKilledAnywhereLeavesNoPartialCopy) {
    ClipMaker clips;
    const QString source = clips.make(ClipMaker::Spec()
                                          .codec(ClipMaker::Codec::ProRes)
                                          .container("mov")
                                          .seconds(3)
                                          .size(320, 180));
    QTemporaryDir work;
    UserDefaults store(work.filePath(QStringLiteral("defaults.json")));
    OptimizedCopies copies(store);
    copies.setOutputDirectory(work.filePath(QStringLiteral("copies")));
    const QString copy = copies.optimizedPath(source);

    const auto encodeInChild = [&](std::optional<qint64> killAfterMicroseconds) {
        QFile::remove(copy);
        QElapsedTimer timer;
        timer.start();
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return qint64(0);
        }
        if (child == 0) {
            const std::atomic<bool> never = false;
            std::atomic<float> progress = 0;
            ::_exit(OptimizedCopyWriter::write(source, copy, never, progress).isSuccess() ? 0 : 1);
        }
        if (killAfterMicroseconds) {
            ::usleep(useconds_t(*killAfterMicroseconds));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return timer.nsecsElapsed() / 1000;
    };
    const qint64 wholeEncode = encodeInChild(std::nullopt);
    ASSERT_TRUE(QFile::exists(copy));

    for (int run = 0; run < 8; ++run) {
        encodeInChild(QRandomGenerator::global()->bounded(wholeEncode));
        if (!QFile::exists(copy))
            continue;
        QString error;
        const auto file = MediaFile::open(copy, nullptr, &error);
        ASSERT_TRUE(file) << "run " << run << ": " << error.toStdString();
        EXPECT_NEAR(file->duration(), 3.0, 0.1) << "run " << run;
    }
    copies.removeStaleParts();
    EXPECT_EQ(QDir(copies.outputDirectory()).entryList(QDir::Files | QDir::Hidden),
              QFile::exists(copy) ? QStringList{QFileInfo(copy).fileName()} : QStringList{});
}
