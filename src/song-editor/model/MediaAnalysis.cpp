/*
 * Reads a song's media in a chain: the duration comes first, then the thumbnails and waveform that
 * need it, and the waveform's arrival may start a tempo detection whose result goes to the
 * TempoGrid. Zoom changes request a new waveform resolution after a short delay. Background
 * results reach the object through a QPointer, so one that arrives after its destruction is
 * dropped.
 */
#include "song-editor/model/MediaAnalysis.h"

#include "audio/WaveformProvider.h"
#include "platform/BackgroundWork.h"
#include "platform/Bookmark.h"
#include "platform/media/MediaDurationLimit.h"
#include "platform/media/MediaFile.h"
#include "playback/Song.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/timeline/TempoGrid.h"
#include "song-editor/timeline/TimelineViewport.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

MediaAnalysis::MediaAnalysis(const Song& song, TempoGrid& tempo, const TimelineViewport& viewport,
                             QObject* parent)
    : QObject(parent), tempo_(tempo), viewport_(viewport), songURL_(song.url),
      songBookmarkData_(song.bookmarkData), waveformProvider_(std::make_unique<WaveformProvider>()),
      thumbnailProvider_(std::make_unique<ThumbnailStripProvider>()) {
    connect(waveformProvider_.get(), &WaveformProvider::rawSamplesChanged, this,
            &MediaAnalysis::waveformSignalArrived);
    connect(&viewport, &TimelineViewport::zoomLevelChanged, this,
            &MediaAnalysis::requestWaveformResolution);
    if (!song.isGeneratorSong())
        loadDuration();
}

// Defined here because the header only forward-declares the providers, and unique_ptr needs their
// full types to delete them.
MediaAnalysis::~MediaAnalysis() = default;

void MediaAnalysis::setSongDuration(double seconds) {
    songDuration_ = seconds;
    Q_EMIT songDurationChanged();
}

void MediaAnalysis::setBeatDetectionConfidence(std::optional<double> confidence) {
    beatConfidence_ = confidence;
    Q_EMIT beatDetectionConfidenceChanged();
}

void MediaAnalysis::setIsDetectingBPM(bool isDetecting) {
    isDetectingBPM_ = isDetecting;
    Q_EMIT isDetectingBPMChanged();
}

void MediaAnalysis::loadDuration() {
    QUrl file = songURL_;
    // A bookmark that can't be resolved leaves the song's plain URL in use.
    if (songBookmarkData_)
        if (const auto resolved = Bookmark::resolve(*songBookmarkData_))
            file = resolved->url;
    // The completion ends this access whether or not the duration was accepted or this object
    // still exists.
    const bool hasAccess = Bookmark::startAccessing(file);
    durationToken_ = runInBackground<double>(
        [path = file.toLocalFile()](const std::atomic<bool>& cancelled) {
            QString error;
            const auto media = MediaFile::open(path, &cancelled, &error);
            // NaN marks a file that couldn't be opened.
            return media ? media->duration() : std::nan("");
        },
        [self = QPointer(this), file, hasAccess](double seconds, bool isCancelled) {
            if (!isCancelled && self && isAnalysableMediaDuration(seconds)) {
                self->durationToken_.reset();
                self->setSongDuration(seconds);
                self->thumbnailProvider_->loadThumbnails(self->songURL_, self->songBookmarkData_,
                                                         seconds);
                self->waveformProvider_->load(self->songURL_, self->songBookmarkData_, seconds);
            }
            if (hasAccess)
                Bookmark::stopAccessing(file);
        });
}

qint64 MediaAnalysis::waveformBucketCount(double zoomLevel, double songDuration) {
    const double wanted = std::trunc(zoomLevel * songDuration * 0.5);
    const double largest = maximumAnalysedMediaDuration * 44100;
    // Negated so that NaN also gives 100. Zoom 50 over 180 s gives 4500 buckets; zoom 1 over 60 s
    // would give 30 and is raised to 100.
    if (!(wanted >= 100))
        return 100;
    // The cap is applied before the cast, since converting a double beyond the integer's range is
    // undefined.
    return qint64(std::min(wanted, largest));
}

void MediaAnalysis::requestWaveformResolution() {
    zoomResolutionTask_.schedule(zoomResolutionDelaySeconds, [this] {
        // Zoom and duration are read when the task runs, not when it was scheduled.
        waveformProvider_->requestResolution(
            waveformBucketCount(viewport_.zoomLevel(), songDuration_));
    });
}

void MediaAnalysis::waveformSignalArrived() {
    // A failed detection stores a confidence of 0, which still counts as present here, so later
    // signals don't start another automatic try.
    if (!tempo_.bpm() && !isDetectingBPM_ && waveformProvider_->rawSamples() && !beatConfidence_)
        detectTempo(true);
}

void MediaAnalysis::runBeatDetection() {
    detectTempo(false);
}

void MediaAnalysis::detectTempo(bool isAutomatic) {
    const auto samples = waveformProvider_->rawSamples();
    if (!samples || samples->empty() || isDetectingBPM_)
        return;
    // Set before the detector starts, so a waveform signal or button press meanwhile can't begin a
    // second detection.
    setIsDetectingBPM(true);
    BeatDetector::detectBPM(
        samples, [self = QPointer(this), isAutomatic](std::optional<BeatDetectionResult> result) {
            if (self)
                self->adoptDetectedTempo(result, isAutomatic);
        });
}

void MediaAnalysis::adoptDetectedTempo(const std::optional<BeatDetectionResult>& result,
                                       bool isAutomatic) {
    setIsDetectingBPM(false);
    if (!result) {
        setBeatDetectionConfidence(0.0);
        return;
    }
    // Exactly 0.4 is not confident. At 0.3 an automatic detection stores only the confidence; one
    // started by the button also sets the tempo but leaves snapping and grid alone.
    const bool isConfident = result->confidence > confidentTempo;
    // A doubtful tempo is only taken when the performer asked for it.
    if (isConfident || !isAutomatic)
        tempo_.setBpm(result->bpm);
    setBeatDetectionConfidence(result->confidence);
    if (isConfident) {
        tempo_.setIsSnapToGrid(true);
        tempo_.setGridMode(GridMode::beats);
    }
}

void MediaAnalysis::cancel() {
    waveformProvider_->cancel();
    thumbnailProvider_->cancel();
    thumbnailProvider_->releaseHoverResources();
    zoomResolutionTask_.cancel();
    // Without this, a later zoom change would schedule the cancelled task again.
    disconnect(&viewport_, &TimelineViewport::zoomLevelChanged, this,
               &MediaAnalysis::requestWaveformResolution);
    if (durationToken_)
        durationToken_->cancel();
}
