/*
 * Transcodes small generated clips for real and checks which sources need a copy, what the copies
 * contain and how the queue behaves when it runs, fails or is cancelled. enqueue() returns at once
 * and results come in through a completion on the event loop, so tests wait before they look at
 * results, counters or files. The fixture collects the results in the order of their arrival and
 * sends the copies to a temporary folder, whose listing shows what a run left behind.
 */
#include "services/VideoTranscoder.h"

#include "platform/BackgroundPriority.h"
#include "platform/media/MediaFile.h"
#include "support/ClipMaker.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A transcoder writing into a folder of the test's own, with the results it reported.
class VideoTranscoderTest : public ::testing::Test {
protected:
    // Runs after all members are built, so `output` exists although it is declared further down.
    VideoTranscoderTest() { transcoder.copies().setOutputDirectory(output.path()); }

    // A source clip under a name of the test's choice.
    QString clip(const QString& name, const ClipMaker::Spec& spec) {
        // ClipMaker chooses its own file names, so the clip is renamed to one that a test can
        // expect. QFile::rename does not overwrite, so a name works once per test.
        const QString made = clips.make(spec);
        const QString path = clips.path(name);
        EXPECT_TRUE(QFile::rename(made, path));
        return path;
    }
    static ClipMaker::Spec proRes(double seconds = 1.0) {
        return ClipMaker::Spec().codec(ClipMaker::Codec::ProRes).container("mov").seconds(seconds);
    }

    VideoTranscoder::Completion recorder() {
        return [this](const QUuid& songID, const TranscodeResult& result) {
            results.emplace_back(songID, result);
        };
    }
    QStringList outputFiles() const {
        // Hidden files are listed as well, so a partial copy under a name with a leading dot would
        // be noticed.
        return QDir(output.path()).entryList(QDir::Files | QDir::Hidden);
    }

    ClipMaker clips;
    QTemporaryDir output;
    TemporaryDefaults defaults;
    // Declared after the settings and the output folder, so it is destroyed before the store it
    // uses and before the folder it writes to.
    VideoTranscoder transcoder{defaults.store};
    std::vector<std::pair<QUuid, TranscodeResult>> results;
};

// The nice value of each thread of this process, by thread id.
std::map<int, int> threadNiceValues() {
    std::map<int, int> values;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        // The fields after the parenthesised name start with the third, the state; the nice
        // value is the nineteenth.
        const QByteArray text = stat.readAll();
        // The thread's name may itself contain spaces or parentheses, so the split starts after
        // the last one. Skipping ") " puts field 3 at index 0, which puts field 19 at index 16.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        values[task.toInt()] = fields.value(16).toInt();
    }
    return values;
}

// Turns the callback into a return value by running the event loop until it answers. Without an
// answer in time the result is empty, which equals neither true nor false, so a comparison with
// either fails.
std::optional<bool> askNeedsTranscoding(VideoTranscoder& transcoder, const QString& path) {
    std::optional<bool> answer;
    transcoder.needsTranscoding(path, [&](bool needs) { answer = needs; });
    waitUntil([&] { return answer.has_value(); });
    return answer;
}

TEST_F(VideoTranscoderTest, NeedsACopyOnlyForVideoStoredUnderAnEditingCodec) {
    struct Case {
        const char* name;
        ClipMaker::Spec spec;
        bool needsCopy;
    };
    // The codec alone doesn't decide: HEVC tagged hvc1 is fine as it is, while the same codec
    // tagged hev1 needs a copy.
    const std::vector<Case> cases = {
        {"H.264 tagged avc1", ClipMaker::Spec(), false},
        {"HEVC tagged hvc1",
         ClipMaker::Spec().codec(ClipMaker::Codec::Hevc).container("mov").fourcc("hvc1"), false},
        {"HEVC tagged hev1",
         ClipMaker::Spec().codec(ClipMaker::Codec::Hevc).container("mov").fourcc("hev1"), true},
        {"ProRes", proRes(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(askNeedsTranscoding(transcoder, clips.make(c.spec)), c.needsCopy);
    }
    // A file that can't be read as media, or is not there, gets a plain "no" and not a missing
    // answer.
    const QString broken =
        TestFiles::write(clips.path(QStringLiteral("broken.mov")), QByteArray(4096, 'x'));
    EXPECT_EQ(askNeedsTranscoding(transcoder, broken), false);
    EXPECT_EQ(askNeedsTranscoding(transcoder, clips.path(QStringLiteral("missing.mov"))), false);
}

TEST_F(VideoTranscoderTest, QueuedJobsBecomeHevcCopiesInOrderAndTheQueueReturnsToIdle) {
    const QList<TranscodeJob> jobs = {
        {clip(QStringLiteral("one.mov"), proRes()), QUuid::createUuid()},
        {clip(QStringLiteral("two.mov"), proRes()), QUuid::createUuid()}};
    const TranscodeJob late{clip(QStringLiteral("three.mov"), proRes(0.5)), QUuid::createUuid()};
    bool isLateCompletionCalled = false;

    transcoder.enqueue(jobs, recorder());
    EXPECT_TRUE(transcoder.isTranscoding());
    // The first job is current as soon as enqueue() returns, before the event loop has turned.
    EXPECT_EQ(transcoder.currentFilename(), QStringLiteral("one.mov"));
    // Added while the queue runs: counted, and reported to the first caller.
    transcoder.enqueue(
        {late}, [&](const QUuid&, const TranscodeResult&) { isLateCompletionCalled = true; });
    EXPECT_EQ(transcoder.totalCount(), 3);

    // Allows two minutes, since three clips are encoded here.
    ASSERT_EVENTUALLY_EQ(results.size(), size_t(3), 120000);
    EXPECT_FALSE(isLateCompletionCalled);
    EXPECT_FALSE(transcoder.isTranscoding());
    // Once idle, the counters start again from zero and the file name is gone, while the progress
    // stays at 1.
    EXPECT_EQ(transcoder.totalCount(), 0);
    EXPECT_EQ(transcoder.completedCount(), 0);
    EXPECT_FALSE(transcoder.currentFilename());
    EXPECT_EQ(transcoder.progress(), 1.0f);

    const QList<TranscodeJob> all = jobs + QList<TranscodeJob>{late};
    for (int index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(all[index].sourcePath.toStdString());
        // Results are matched to jobs by position, which also checks that the queue kept its
        // order, the late job last.
        const auto& [songID, result] = results[size_t(index)];
        EXPECT_EQ(songID, all[index].songID);
        ASSERT_TRUE(result.isSuccess()) << result.error->description().toStdString();
        EXPECT_EQ(result.copyPath, transcoder.copies().optimizedPath(all[index].sourcePath));
        EXPECT_EQ(transcoder.copies().existingOptimizedPath(all[index].sourcePath),
                  result.copyPath);
        // The source is still ProRes. The answer is now no because a valid copy of it exists.
        EXPECT_EQ(askNeedsTranscoding(transcoder, all[index].sourcePath), false);

        QString error;
        const auto source = MediaFile::open(all[index].sourcePath, nullptr, &error);
        const auto copy = MediaFile::open(result.copyPath, nullptr, &error);
        ASSERT_TRUE(source && copy) << error.toStdString();
        const AVCodecParameters* video = copy->videoStream()->codecpar;
        EXPECT_EQ(video->codec_id, AV_CODEC_ID_HEVC);
        // This is the tag that needs no further copy; hev1 would have the copy itself count as
        // needing one.
        EXPECT_EQ(video->codec_tag, MKTAG('h', 'v', 'c', '1'));
        // FFmpeg reads the whole MP4 and QuickTime family with one demuxer, and this is that
        // demuxer's name.
        EXPECT_STREQ(copy->context()->iformat->name, "mov,mp4,m4a,3gp,3g2,mj2");
        EXPECT_EQ(video->width, source->videoStream()->codecpar->width);
        // The copy may differ in length by one frame at 30 frames a second, about 0.033 s.
        EXPECT_NEAR(copy->duration(), source->duration(), 1.0 / 30);
    }
    EXPECT_EQ(outputFiles().size(), 3) << outputFiles().join(QLatin1Char(' ')).toStdString();
}

// The copy and every thread it starts (the decoder's, the encoder's) yield to the main thread and
// the playback threads on a busy machine (libx265 lowers its pool's threads further on its own);
// the main thread keeps its priority.
TEST_F(VideoTranscoderTest, TheCopyAndItsEncoderThreadsRunAtALowerPriorityThanTheMainThread) {
    const QString source = clip(QStringLiteral("long.mov"), proRes(3));
    // Threads that exist before the job are noted, so that only those started for it are judged
    // below.
    const std::map<int, int> before = threadNiceValues();
    transcoder.enqueue({{source, QUuid::createUuid()}}, recorder());
    std::map<int, int> started;
    // The worker and at least one thread the decoder or the encoder started from it.
    EXPECT_TRUE(waitUntil([&] {
        // Rebuilt on each try, so in the end it holds the threads of the last look and none that
        // ended before.
        started.clear();
        for (const auto& [thread, nice] : threadNiceValues())
            if (!before.contains(thread))
                started[thread] = nice;
        // Also stops when the job is over, so a copy that ends too soon fails the count below
        // without waiting for the timeout.
        return started.size() >= 2 || !results.empty();
    }));
    EXPECT_GE(started.size(), size_t(2));
    // A higher nice value means a lower priority, hence "at least".
    for (const auto& [thread, nice] : started)
        EXPECT_GE(nice, BackgroundPriority::niceValue) << "thread " << thread;
    // The test body runs on the main thread, so gettid() gives that thread's id; 0 is the default
    // nice value.
    EXPECT_EQ(threadNiceValues()[gettid()], 0);
    ASSERT_EVENTUALLY_EQ(results.size(), size_t(1), 120000);
    EXPECT_TRUE(results.front().second.isSuccess());
}

TEST_F(VideoTranscoderTest, CancellingDuringTheSecondJobDropsTheThirdAndLeavesNoFileOfEither) {
    // The second clip is by far the largest, 8 seconds at 640 by 360, so it is still being encoded
    // when the cancel comes.
    const QList<TranscodeJob> jobs = {
        {clip(QStringLiteral("first.mov"), proRes(0.5)), QUuid::createUuid()},
        {clip(QStringLiteral("long.mov"), proRes(8).size(640, 360)), QUuid::createUuid()},
        {clip(QStringLiteral("never.mov"), proRes(0.5)), QUuid::createUuid()}};
    transcoder.enqueue(jobs, recorder());
    ASSERT_TRUE(waitUntil([&] { return transcoder.completedCount() == 1; }, 60000));
    ASSERT_EQ(transcoder.currentFilename(), QStringLiteral("long.mov"));

    transcoder.cancelAll();

    // cancelAll() only asks: the running job has to stop first, so the test waits for the queue to
    // become idle.
    ASSERT_TRUE(waitUntil([&] { return !transcoder.isTranscoding(); }, 60000));
    // Two results for three jobs: the first succeeded, the running one reports that it was
    // cancelled, and the one still waiting is dropped without a report.
    ASSERT_EQ(results.size(), size_t(2));
    EXPECT_TRUE(results[0].second.isSuccess());
    EXPECT_EQ(results[1].first, jobs[1].songID);
    EXPECT_EQ(results[1].second.error, TranscodeError::cancelled());
    EXPECT_EQ(outputFiles(), QStringList{QFileInfo(results[0].second.copyPath).fileName()});
}

TEST_F(VideoTranscoderTest, ABrokenFileFailsWithAReasonAndLeavesNothingBehind) {
    const QString broken =
        TestFiles::write(clips.path(QStringLiteral("broken.mov")), QByteArray(65536, '\x17'));
    transcoder.enqueue({{broken, QUuid::createUuid()}}, recorder());

    ASSERT_EVENTUALLY_EQ(results.size(), size_t(1));
    const TranscodeResult& result = results[0].second;
    ASSERT_FALSE(result.isSuccess());
    // Failed and not cancelled, so a caller can tell a bad file from a stop the user asked for.
    EXPECT_EQ(result.error->kind(), TranscodeError::Kind::Failed);
    EXPECT_TRUE(result.error->description().startsWith(QStringLiteral("The file is not a video")))
        << result.error->description().toStdString();
    EXPECT_FALSE(transcoder.isTranscoding());
    EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(VideoTranscoderTest, AnEmptyQueueChangesNothing) {
    // With no job there is none whose end could bring the queue back to idle, so an empty list
    // must not start it.
    transcoder.enqueue({}, recorder());
    EXPECT_FALSE(transcoder.isTranscoding());
    EXPECT_EQ(transcoder.totalCount(), 0);
}

} // namespace
