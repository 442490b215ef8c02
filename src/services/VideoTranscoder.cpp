/*
 * Works through the queued jobs one at a time. enqueue starts processNext, which takes a job and
 * hands it to transcode; the worker thread started there writes the copy and posts finishExport
 * back to the main thread, where the job is reported and processNext runs again until the queue is
 * empty. While it encodes, the worker shares two atomics with the main thread: the stop request
 * and the progress, which a timer reads. The probes that tell whether a file needs a copy run
 * apart from the queue, on Qt's thread pool.
 */
#include "services/VideoTranscoder.h"

#include "platform/BackgroundPriority.h"
#include "platform/media/HevcEncoder.h"
#include "platform/media/MediaFile.h"
#include "services/OptimizedCopyWriter.h"

#include <QFileInfo>
#include <QtConcurrent>

namespace {

// Whether the file's video is stored under a codec other than the two that play smoothly as they
// are. Reads the container's header only.
bool isStoredForEditing(const QString& sourcePath) {
    const auto file = MediaFile::open(sourcePath, nullptr, nullptr);
    if (!file)
        return false;
    return !file->isVideoStoredForPlayback();
}

} // namespace

VideoTranscoder::VideoTranscoder(UserDefaults& store, QObject* parent)
    : QObject(parent), copies_(store) {
    progressTimer_.setInterval(progressInterval);
    connect(&progressTimer_, &QTimer::timeout, this, &VideoTranscoder::readProgress);
}

VideoTranscoder::~VideoTranscoder() {
    // The stop request comes before the join, so that the wait need not last for the whole file.
    // The join cannot be left out: destroying a std::thread that is still joinable ends the
    // program.
    if (cancel_)
        cancel_->store(true);
    if (worker_.joinable())
        worker_.join();
    probes_.waitForFinished();
}

void VideoTranscoder::needsTranscoding(const QString& sourcePath,
                                       std::function<void(bool)> answer) {
    if (copies_.existingOptimizedPath(sourcePath)) {
        // Queued although the answer is already known, so on both paths the callback runs only
        // after this call has returned.
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer)] { answer(false); }, Qt::QueuedConnection);
        return;
    }
    // The transcoder waits for its probes when it goes, so the answer always finds it.
    probes_.addFuture(QtConcurrent::run([this, sourcePath, answer = std::move(answer)] {
        const bool needsCopy = isStoredForEditing(sourcePath);
        QMetaObject::invokeMethod(
            this, [answer, needsCopy] { answer(needsCopy); }, Qt::QueuedConnection);
    }));
}

void VideoTranscoder::enqueue(const QList<TranscodeJob>& jobs, Completion completion) {
    if (jobs.isEmpty())
        return;
    pendingJobs_ << jobs;
    // Jobs added during a run extend it: 2 more on a run of 3 make the total 5, and the completed
    // count stands.
    setTotalCount(totalCount_ + jobs.size());
    if (isTranscoding_)
        return;
    setCompletedCount(0);
    processNext(completion);
}

void VideoTranscoder::processNext(const Completion& completion) {
    if (pendingJobs_.isEmpty()) {
        // Between encodes isTranscoding stays true until this point, so jobs that a completion
        // enqueues join the same run.
        setIsTranscoding(false);
        setCurrentFilename(std::nullopt);
        setTotalCount(0);
        setCompletedCount(0);
        return;
    }
    const TranscodeJob job = pendingJobs_.takeFirst();
    transcode(job.sourcePath, [this, job, completion](const TranscodeResult& result) {
        // Raised before the completion is called, which therefore sees its own job counted.
        setCompletedCount(completedCount_ + 1);
        completion(job.songID, result);
        processNext(completion);
    });
}

void VideoTranscoder::transcode(const QString& sourcePath,
                                std::function<void(const TranscodeResult&)> done) {
    if (!HevcEncoder::isAvailable()) {
        done(TranscodeResult::failure(TranscodeError::exportSessionFailed()));
        return;
    }
    const QString copyPath = copies_.optimizedPath(sourcePath);
    // Each encode gets a fresh flag, so a cancel meant for one cannot stop the next.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    workerProgress_ = std::make_shared<std::atomic<float>>(0.0f);
    setIsTranscoding(true);
    setProgress(0);
    setCurrentFilename(QFileInfo(sourcePath).fileName());
    progressTimer_.start();
    worker_ = std::thread([this, sourcePath, copyPath, cancel = cancel_, progress = workerProgress_,
                           done = std::move(done)] {
        // The encoder's threads, started from here, take this priority too.
        BackgroundPriority::lowerCurrentThread();
        const TranscodeResult result =
            OptimizedCopyWriter::write(sourcePath, copyPath, *cancel, *progress);
        // The destructor joins this thread before the transcoder goes, so `this` is alive here;
        // an event still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, result, done] { finishExport(result, done); }, Qt::QueuedConnection);
    });
}

void VideoTranscoder::finishExport(const TranscodeResult& result,
                                   const std::function<void(const TranscodeResult&)>& done) {
    // The worker posts this call as its last step, so the join is short. It must come before done,
    // which may start the next encode: assigning to a joinable std::thread ends the program.
    worker_.join();
    progressTimer_.stop();
    cancel_.reset();
    workerProgress_.reset();
    // The last timer reading may fall short of the end, so success sets the full value itself.
    if (result.isSuccess())
        setProgress(1.0f);
    done(result);
}

void VideoTranscoder::cancelAll() {
    pendingJobs_.clear();
    // The running job is not reported here but through finishExport, after which processNext finds
    // the queue empty and resets the counts.
    if (cancel_)
        cancel_->store(true);
}

void VideoTranscoder::readProgress() {
    // Relaxed order is enough, as the number is only displayed and guards no other data.
    if (workerProgress_)
        setProgress(workerProgress_->load(std::memory_order_relaxed));
}

void VideoTranscoder::setProgress(float value) {
    progress_ = value;
    Q_EMIT progressChanged();
}

void VideoTranscoder::setIsTranscoding(bool value) {
    isTranscoding_ = value;
    Q_EMIT isTranscodingChanged();
}

void VideoTranscoder::setCurrentFilename(const std::optional<QString>& value) {
    currentFilename_ = value;
    Q_EMIT currentFilenameChanged();
}

void VideoTranscoder::setCompletedCount(qint64 value) {
    completedCount_ = value;
    Q_EMIT completedCountChanged();
}

void VideoTranscoder::setTotalCount(qint64 value) {
    totalCount_ = value;
    Q_EMIT totalCountChanged();
}
