#include "services/VideoTranscoder.h"

#include "support/ClipMaker.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The main thread works the transcoder the way the progress card and the setlist do (it reads
// the progress, queues more jobs, asks whether other files need a copy, cancels) while the worker
// thread decodes and encodes, and while the probes read files on pool threads.
namespace {

// Long enough at this size that the worker is still encoding when the main thread acts.
ClipMaker::Spec longProRes() {
    return ClipMaker::Spec()
        .codec(ClipMaker::Codec::ProRes)
        .container("mov")
        .size(640, 360)
        .seconds(8)
        .tone();
}
ClipMaker::Spec shortProRes() {
    return ClipMaker::Spec().codec(ClipMaker::Codec::ProRes).container("mov").seconds(0.5);
}

// Reads everything the transcoder publishes at every turn of the main loop, as a view would.
class TranscoderReader {
public:
    explicit TranscoderReader(const VideoTranscoder& transcoder) {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this, &transcoder] {
            highest = std::max(highest, transcoder.progress());
            isTranscodingSeen = isTranscodingSeen || transcoder.isTranscoding();
        });
        tick_.start();
    }
    float highest = 0;
    bool isTranscodingSeen = false;

private:
    QTimer tick_;
};

QStringList transcoderOutputFiles(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(VideoTranscoderThreadSafety, QueuesPollsProbesAndCancelsWhileTheWorkerEncodes) {
    ClipMaker clips;
    QTemporaryDir output;
    TemporaryDefaults defaults;
    VideoTranscoder transcoder(defaults.store);
    transcoder.copies().setOutputDirectory(output.path());
    const TranscodeJob first{clips.make(shortProRes()), QUuid::createUuid()};
    const TranscodeJob second{clips.make(longProRes()), QUuid::createUuid()};
    const TranscodeJob third{clips.make(shortProRes().size(96, 54)), QUuid::createUuid()};
    std::vector<std::pair<QUuid, TranscodeResult>> results;
    TranscoderReader reader(transcoder);

    transcoder.enqueue({first}, [&](const QUuid& songID, const TranscodeResult& result) {
        results.emplace_back(songID, result);
    });
    // Queued while the first job encodes: the worker is replaced by the next one's.
    transcoder.enqueue({second, third}, {});
    // One probe at a time: two pool threads at once trip over the pool's own bookkeeping, whose
    // lock the sanitizer cannot see inside the uninstrumented Qt library.
    for (const QString& path : {first.sourcePath, second.sourcePath, third.sourcePath}) {
        bool isAnswered = false;
        transcoder.needsTranscoding(path, [&](bool) { isAnswered = true; });
        ASSERT_TRUE(waitUntil([&] { return isAnswered; }, 60000));
    }

    // The second job is well under way before it is cancelled.
    ASSERT_TRUE(waitUntil(
        [&] { return transcoder.completedCount() == 1 && transcoder.progress() > 0.05f; }, 120000));
    transcoder.cancelAll();

    ASSERT_TRUE(waitUntil([&] { return !transcoder.isTranscoding(); }, 60000));
    ASSERT_EQ(results.size(), size_t(2));
    EXPECT_TRUE(results[0].second.isSuccess());
    EXPECT_EQ(results[1].first, second.songID);
    EXPECT_EQ(results[1].second.error, TranscodeError::cancelled());
    EXPECT_EQ(transcoderOutputFiles(output),
              QStringList{QFileInfo(results[0].second.copyPath).fileName()});
    EXPECT_TRUE(reader.isTranscodingSeen);
    EXPECT_GT(reader.highest, 0.05f);
}

TEST(VideoTranscoderThreadSafety, GoingAwayMidEncodeStopsTheWorkerAndCallsNothingAfter) {
    ClipMaker clips;
    QTemporaryDir output;
    TemporaryDefaults defaults;
    auto transcoder = std::make_unique<VideoTranscoder>(defaults.store);
    transcoder->copies().setOutputDirectory(output.path());
    bool isCompletionCalled = false;
    transcoder->enqueue({{clips.make(longProRes()), QUuid::createUuid()}},
                        [&](const QUuid&, const TranscodeResult&) { isCompletionCalled = true; });
    ASSERT_TRUE(waitUntil([&] { return transcoder->progress() > 0.05f; }, 120000));

    transcoder.reset();

    // Whatever the worker had posted goes with the transcoder.
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(isCompletionCalled);
    EXPECT_TRUE(transcoderOutputFiles(output).isEmpty())
        << transcoderOutputFiles(output).join(QLatin1Char(' ')).toStdString();
}

} // namespace
