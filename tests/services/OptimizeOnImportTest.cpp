/*
 * Runs the import optimizer against a real transcoder, with generated clips, a temporary output
 * folder and temporary defaults. Added videos go in through `optimizeAddedVideos`; the outcome is
 * read back from the transcoder's counters and the event log. The work goes on after that call
 * returns, so the tests wait on a condition before they check results.
 */
#include "services/OptimizeOnImport.h"

#include "playback/EventLog.h"
#include "playback/PlaybackSettings.h"
#include "services/VideoTranscoder.h"
#include "support/ClipMaker.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Members are built from top to bottom and destroyed in reverse. The optimizer is given the
// transcoder, the settings and the log, so it stays below them, and `defaults` stays above the
// members that use its store.
class OptimizeOnImportTest : public ::testing::Test {
protected:
    OptimizeOnImportTest() { transcoder.copies().setOutputDirectory(output.path()); }

    QStringList logLines() const {
        QStringList lines;
        // Keeps the log's own order, newest first, and marks errors with a prefix so that one
        // string comparison covers both kind and text.
        for (const LogEntry& entry : eventLog.logHistory())
            lines << (entry.isError ? QStringLiteral("error: ") : QString()) + entry.message;
        return lines;
    }
    AddedVideo added(const ClipMaker::Spec& spec) {
        return {QUrl::fromLocalFile(clips.make(spec)), QUuid::createUuid()};
    }
    static ClipMaker::Spec proRes() {
        return ClipMaker::Spec().codec(ClipMaker::Codec::ProRes).container("mov").seconds(0.5);
    }

    ClipMaker clips;
    QTemporaryDir output;
    TemporaryDefaults defaults;
    PlaybackSettings settings{defaults.store};
    EventLog eventLog;
    VideoTranscoder transcoder{defaults.store};
    OptimizeOnImport optimizer{transcoder, settings, eventLog};
};

TEST_F(OptimizeOnImportTest, QueuesOnlyTheAddedVideosThatNeedACopyAndLogsEachCopy) {
    const AddedVideo h264 = added(ClipMaker::Spec());
    const AddedVideo first = added(proRes());
    const AddedVideo second = added(proRes().size(32, 18));
    optimizer.optimizeAddedVideos({h264, first, second});

    ASSERT_TRUE(waitUntil([&] { return transcoder.isTranscoding(); }));
    // Three videos were added and the default clip needs no copy, which leaves the two ProRes
    // ones.
    EXPECT_EQ(transcoder.totalCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return eventLog.logHistory().size() == 2; }, 60000));
    const auto copyName = [&](const AddedVideo& video) {
        return OptimizedCopies::copyName(video.url.toLocalFile());
    };
    // The newest line is on top.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Optimized: ") + copyName(second),
                                       QStringLiteral("Optimized: ") + copyName(first)}));
}

TEST_F(OptimizeOnImportTest, AFailedCopyIsAnErrorLineAndNothingIsQueuedWhileTheSettingIsOff) {
    const AddedVideo video = added(proRes());
    settings.setOptimizeOnImport(false);
    optimizer.optimizeAddedVideos({video});
    EXPECT_FALSE(transcoder.isTranscoding());
    EXPECT_TRUE(logLines().isEmpty());

    // The folder cannot be written: a file stands in its place.
    settings.setOptimizeOnImport(true);
    const QString blocked = output.filePath(QStringLiteral("blocked"));
    // The unnamed QFile closes at the end of the statement and leaves an empty file, so no
    // directory can be made at that path.
    QFile(blocked).open(QIODevice::WriteOnly);
    transcoder.copies().setOutputDirectory(blocked);
    optimizer.optimizeAddedVideos({video});
    ASSERT_TRUE(waitUntil([&] { return !eventLog.logHistory().isEmpty(); }, 60000));
    // Stops the test here on a wrong count, since the next check indexes the first line.
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].startsWith(QStringLiteral("error: Transcode failed: The optimised "
                                                        "copy could not be created")))
        << logLines()[0].toStdString();
}

} // namespace
