/*
 * Turns a list of added videos into one batch of transcode jobs. askNext() takes a file off the
 * list, asks the transcoder about it, and is called again from the answer, so the two lists travel
 * in the callbacks and not in members. The setting is read once, before the first question.
 */
#include "services/OptimizeOnImport.h"

#include "playback/EventLog.h"
#include "playback/PlaybackSettings.h"
#include "services/VideoTranscoder.h"

#include <QFileInfo>

OptimizeOnImport::OptimizeOnImport(VideoTranscoder& transcoder, const PlaybackSettings& settings,
                                   EventLog& eventLog, QObject* parent)
    : QObject(parent), transcoder_(transcoder), settings_(settings), eventLog_(eventLog) {}

void OptimizeOnImport::optimizeAddedVideos(const QList<AddedVideo>& videos) {
    if (!settings_.optimizeOnImport() || videos.isEmpty())
        return;
    askNext(videos, {});
}

void OptimizeOnImport::askNext(QList<AddedVideo> left, QList<TranscodeJob> collected) {
    if (left.isEmpty()) {
        enqueue(collected);
        return;
    }
    const AddedVideo video = left.takeFirst();
    const QString path = video.url.toLocalFile();
    // The lambda is mutable so that both lists can be moved on to the next step. It holds `this`,
    // so the object must outlive the pending answer.
    transcoder_.needsTranscoding(path, [this, video, path, left = std::move(left),
                                        collected = std::move(collected)](bool needsCopy) mutable {
        if (needsCopy)
            collected.append({path, video.songID});
        askNext(std::move(left), std::move(collected));
    });
}

void OptimizeOnImport::enqueue(const QList<TranscodeJob>& jobs) {
    // Called with a job's result, long after this method may have returned.
    transcoder_.enqueue(jobs, [this](const QUuid&, const TranscodeResult& result) {
        if (result.isSuccess())
            eventLog_.appendLog(QStringLiteral("Optimized: ") +
                                QFileInfo(result.copyPath).fileName());
        else if (result.error != TranscodeError::cancelled())
            eventLog_.appendLog(QStringLiteral("Transcode failed: ") + result.error->description(),
                                true);
    });
}
