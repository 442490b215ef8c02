// The song editor's preview, its media analysis (duration, waveform, thumbnails, tempo), save,
// revert and teardown.
#include "audio/BeatDetector.h"
#include "audio/MediaDurationLimit.h"
#include "audio/WaveformProvider.h"
#include "editor/model/SongEditorViewModel.h"
#include "editor/model/ThumbnailStripProvider.h"
#include "editor/preview/EditorPreview.h"
#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaFile.h"
#include "playback/VideoPlayerModel.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// --- Preview ---

void SongEditorViewModel::setPlayheadPosition(double seconds) {
    assign(playheadPosition_, seconds, &SongEditorViewModel::playheadPositionChanged);
}

void SongEditorViewModel::setIsPlaying(bool isPlaying) {
    assign(isPlaying_, isPlaying, &SongEditorViewModel::isPlayingChanged);
}

void SongEditorViewModel::startPreview() {
    if (isPlaying_ || isTornDown_)
        return;
    setIsPlaying(true);
    preview_->start(choreography_, playheadPosition_);
    previewTimer_.start();
}

void SongEditorViewModel::stopPreview() {
    setIsPlaying(false);
    previewTimer_.stop();
    preview_->stop();
}

void SongEditorViewModel::previewTick() {
    setPlayheadPosition(preview_->step(playheadPosition_, songDuration_));
}

void SongEditorViewModel::seek(double seconds) {
    preview_->seek(seconds, isPlaying_, choreography_);
}

void SongEditorViewModel::setPreviewVolume(double volume) {
    previewVolume_ = std::clamp(volume, 0.0, 1.0);
    Q_EMIT previewVolumeChanged();
    applyPreviewVolume();
}

void SongEditorViewModel::applyPreviewVolume() {
    preview_->setVolume(previewVolume_);
    context_.store->setDouble(previewVolumeKey, previewVolume_);
}

void SongEditorViewModel::restoreStoredVolume() {
    const std::optional<double> stored = context_.store->doubleValue(previewVolumeKey);
    // NaN would pass through std::clamp unchanged, so it is treated like a missing value: the
    // preview gets the current volume and nothing is stored. A stored 1.4 becomes 1.0 and is
    // written back by applyPreviewVolume.
    if (!stored || std::isnan(*stored)) {
        preview_->setVolume(previewVolume_);
        return;
    }
    previewVolume_ = std::clamp(*stored, 0.0, 1.0);
    applyPreviewVolume();
}

std::shared_ptr<TextureSource> SongEditorViewModel::previewTextureSource() const {
    return preview_->textureSource();
}

std::shared_ptr<EffectManager> SongEditorViewModel::previewEffectManager() const {
    return preview_->effectManager();
}

// --- Media ---

void SongEditorViewModel::loadDuration() {
    QUrl file = songURL_;
    // The bookmark's URL is used only to open the file here; the thumbnail and waveform providers
    // are passed songURL_ and the bookmark itself.
    if (songBookmarkData_)
        if (const auto resolved = Bookmark::resolve(*songBookmarkData_))
            file = resolved->url;
    const bool hasAccess = Bookmark::startAccessing(file);
    durationToken_ = runInBackground<double>(
        [path = file.toLocalFile()](const std::atomic<bool>& cancelled) {
            QString error;
            const auto media = MediaFile::open(path, &cancelled, &error);
            // NaN carries a failed open to the completion callback, which has only a double to go
            // by.
            return media ? media->duration() : std::nan("");
        },
        [self = QPointer(this), file, hasAccess](double seconds, bool isCancelled) {
            // The model may be gone by the time the file has been read, so self is tested before
            // use. After a cancel, or with an unsuitable duration, songDuration_ stays as it was
            // and neither provider is started.
            if (!isCancelled && self && isAnalysableMediaDuration(seconds)) {
                self->durationToken_.reset();
                self->setSongDuration(seconds);
                self->thumbnailProvider_->loadThumbnails(self->songURL_, self->songBookmarkData_,
                                                         seconds);
                self->waveformProvider_->load(self->songURL_, self->songBookmarkData_, seconds);
            }
            // Access is given back on each outcome, even when the model is gone, to match
            // startAccessing above.
            if (hasAccess)
                Bookmark::stopAccessing(file);
        });
}

// Gives one bucket for every two points of timeline: 50 points per second over 200 seconds make
// 10000 points and 5000 buckets. A result of 75 would be raised to 100.
qint64 SongEditorViewModel::waveformBucketCount(double zoomLevel, double songDuration) {
    const double wanted = std::trunc(zoomLevel * songDuration * 0.5);
    const double largest = maximumAnalysedMediaDuration * 44100;
    // Written as a negation so that NaN, which fails every comparison, also takes the lower limit
    // and does not reach the integer cast.
    if (!(wanted >= 100))
        return 100;
    return qint64(std::min(wanted, largest));
}

void SongEditorViewModel::requestWaveformResolution() {
    // The lambda reads zoom and duration when it runs, so it uses the values of that moment. It
    // captures this, which is why teardown cancels the task.
    zoomResolutionTask_.schedule(zoomResolutionDelaySeconds, [this] {
        waveformProvider_->requestResolution(waveformBucketCount(zoomLevel_, songDuration_));
    });
}

void SongEditorViewModel::waveformSignalArrived() {
    // beatConfidence_ holds a value after any finished detection, 0.0 after a failed one, so the
    // automatic run is not repeated when more samples arrive.
    if (!bpm_ && !isDetectingBPM_ && waveformProvider_->rawSamples() && !beatConfidence_)
        detectTempo(true);
}

void SongEditorViewModel::runBeatDetection() {
    detectTempo(false);
}

void SongEditorViewModel::detectTempo(bool isAutomatic) {
    const auto samples = waveformProvider_->rawSamples();
    if (!samples || samples->empty() || isDetectingBPM_)
        return;
    setIsDetectingBPM(true);
    BeatDetector::detectBPM(
        samples, [self = QPointer(this), isAutomatic](std::optional<BeatDetectionResult> result) {
            if (self)
                self->adoptDetectedTempo(result, isAutomatic);
        });
}

void SongEditorViewModel::adoptDetectedTempo(const std::optional<BeatDetectionResult>& result,
                                             bool isAutomatic) {
    setIsDetectingBPM(false);
    if (!result) {
        setBeatDetectionConfidence(0.0);
        return;
    }
    const bool isConfident = result->confidence > confidentTempo;
    // A doubtful tempo is only taken when the performer asked for it.
    if (isConfident || !isAutomatic)
        setBpm(result->bpm);
    setBeatDetectionConfidence(result->confidence);
    if (isConfident) {
        setIsSnapToGrid(true);
        setGridMode(GridMode::beats);
    }
}

// --- Save, revert, teardown ---

void SongEditorViewModel::save() {
    // Without a video model, or with the song gone from the setlist, nothing changes and
    // onSaveComplete_ is not called.
    if (!context_.videoModel || !context_.videoModel->setlist().song(songID_))
        return;
    // bpm_ and beatsPerBar_ are edited outside choreography_, so they are put into it before it is
    // saved and becomes the original that revert returns to.
    Choreography tempo = choreography_;
    tempo.bpm = bpm_;
    setChoreography(tempo);
    tempo.beatsPerBar = beatsPerBar_;
    setChoreography(tempo);

    context_.videoModel->editor().saveEditedSong(
        songID_, SongEdits{choreography_, editName_, editNote_, editStopNote_, editIsLooping_});
    originalChoreography_ = choreography_;
    originalName_ = editName_;
    originalNote_ = editNote_;
    originalStopNote_ = editStopNote_;
    originalIsLooping_ = editIsLooping_;
    Q_EMIT hasMetadataChangesChanged();
    // Has to follow the setChoreography calls above, since each of them marks the choreography
    // dirty.
    setIsChoreographyDirty(false);
    if (onSaveComplete_)
        onSaveComplete_();
}

void SongEditorViewModel::revert() {
    // Going through setChoreography puts the discarded state in the history, but also sets the
    // dirty flag, which is why that is cleared last.
    setChoreography(originalChoreography_);
    bpm_ = originalChoreography_.bpm;
    Q_EMIT bpmChanged();
    setBeatsPerBar(originalChoreography_.beatsPerBar);
    setEditName(originalName_);
    setEditNote(originalNote_);
    setEditStopNote(originalStopNote_);
    setEditIsLooping(originalIsLooping_);
    setSelectedEventID(std::nullopt);
    setSelectedKeyframeIndex(std::nullopt);
    setSelectedCurveID(std::nullopt);
    setIsChoreographyDirty(false);
}

void SongEditorViewModel::teardown() {
    // The destructor calls this too; the flag makes a second call do nothing and keeps
    // startPreview from starting again.
    if (isTornDown_)
        return;
    isTornDown_ = true;
    if (isPlaying_)
        stopPreview();
    preview_->release();
    // Sent after the release so that slots ask for the texture source again; SongEditorView shows
    // or hides its preview column by the answer.
    Q_EMIT previewTextureSourceChanged();
    waveformProvider_->cancel();
    thumbnailProvider_->cancel();
    thumbnailProvider_->releaseHoverResources();
    zoomResolutionTask_.cancel();
    // Keeps later zoom changes from scheduling again the task that was just cancelled.
    disconnect(this, &SongEditorViewModel::zoomLevelChanged, this,
               &SongEditorViewModel::requestWaveformResolution);
    if (durationToken_)
        durationToken_->cancel();
}
