#pragma once

#include "playback/AddedVideo.h"
#include "services/TranscodeJob.h"

#include <QList>
#include <QObject>

class EventLog;
class PlaybackSettings;
class VideoTranscoder;

// Queues optimised copies of the videos the performer puts into the setlist (added files, a
// song's new video), while "Optimize videos on import" is on: each file is asked about in turn,
// and those that need a copy go to the transcoder in one call. The results reach the event log;
// a cancelled job is not told. Main thread.
class OptimizeOnImport : public QObject {
    Q_OBJECT

public:
    OptimizeOnImport(VideoTranscoder& transcoder, const PlaybackSettings& settings,
                     EventLog& eventLog, QObject* parent = nullptr);

    void optimizeAddedVideos(const QList<AddedVideo>& videos);

private:
    // Asks about the first of `left`, then the rest, collecting the jobs; queues them at the end.
    void askNext(QList<AddedVideo> left, QList<TranscodeJob> collected);
    void enqueue(const QList<TranscodeJob>& jobs);

    VideoTranscoder& transcoder_;
    const PlaybackSettings& settings_;
    EventLog& eventLog_;
};
