#pragma once

#include "playback/OptimizedCopies.h"
#include "services/TranscodeJob.h"
#include "services/TranscodeResult.h"

#include <QFutureSynchronizer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class UserDefaults;

// Makes the optimised (HEVC) copies of the setlist's videos, one after the other from a
// first-in first-out queue. Each encode runs on a worker thread, so playback, MIDI and OSC go on
// meanwhile; the transcoder lives on the main thread, polls the running encode's progress every
// 0.2 s and publishes it. A copy is written under a temporary name and takes its own name only
// when complete, so a copy that can be found is always whole.
class VideoTranscoder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTranscoding READ isTranscoding NOTIFY isTranscodingChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString currentFilename READ currentFilenameText NOTIFY currentFilenameChanged)
    Q_PROPERTY(qint64 completedCount READ completedCount NOTIFY completedCountChanged)
    Q_PROPERTY(qint64 totalCount READ totalCount NOTIFY totalCountChanged)

public:
    // Called on the main thread once per job, in queue order.
    using Completion = std::function<void(const QUuid& songID, const TranscodeResult& result)>;

    explicit VideoTranscoder(UserDefaults& store, QObject* parent = nullptr);
    // Cancels the running encode and waits for its worker; no completion is called after.
    ~VideoTranscoder() override;

    bool isTranscoding() const { return isTranscoding_; }
    float progress() const { return progress_; }
    const std::optional<QString>& currentFilename() const { return currentFilename_; }
    qint64 completedCount() const { return completedCount_; }
    qint64 totalCount() const { return totalCount_; }

    const OptimizedCopies& copies() const { return copies_; }
    OptimizedCopies& copies() { return copies_; }

    // Whether the file should be queued: it has no copy yet and its video is stored under a
    // codec other than HEVC ("hvc1") or H.264 ("avc1"). A file that cannot be read is not. The
    // answer comes later on the main thread.
    void needsTranscoding(const QString& sourcePath, std::function<void(bool)> answer);
    // Adds the jobs to the queue and starts it when idle. While the queue runs, this call's
    // completion is not kept: the jobs are reported to the completion that started the queue.
    void enqueue(const QList<TranscodeJob>& jobs, Completion completion);
    // Drops the waiting jobs and stops the running encode, which then reports the cancel.
    void cancelAll();

    // Time between two progress readings, in milliseconds.
    static constexpr int progressInterval = 200;

Q_SIGNALS:
    void isTranscodingChanged();
    void progressChanged();
    void currentFilenameChanged();
    void completedCountChanged();
    void totalCountChanged();

private:
    QString currentFilenameText() const { return currentFilename_.value_or(QString()); }
    void processNext(const Completion& completion);
    void transcode(const QString& sourcePath, std::function<void(const TranscodeResult&)> done);
    void finishExport(const TranscodeResult& result,
                      const std::function<void(const TranscodeResult&)>& done);
    void readProgress();
    void setProgress(float value);
    void setIsTranscoding(bool value);
    void setCurrentFilename(const std::optional<QString>& value);
    void setCompletedCount(qint64 value);
    void setTotalCount(qint64 value);

    OptimizedCopies copies_;
    bool isTranscoding_ = false;
    float progress_ = 0;
    std::optional<QString> currentFilename_;
    qint64 completedCount_ = 0;
    qint64 totalCount_ = 0;

    QList<TranscodeJob> pendingJobs_;
    QTimer progressTimer_;
    // The running encode: its thread, its stop request and how far it has come.
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<std::atomic<float>> workerProgress_;
    QFutureSynchronizer<void> probes_;
};
