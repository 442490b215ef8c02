/*
 * Keeps the playhead, the playing flag and the volume, and passes each change on to the
 * EditorPreview it owns. While playing, the timer calls previewTick(), which hands the current
 * playhead to the preview and stores the one it returns. The choreography is read from the
 * document at each start, seek and edit, so no copy is kept here. After release() the preview
 * can't be started again.
 */
#include "song-editor/preview/PreviewTransport.h"

#include "platform/UserDefaults.h"
#include "playback/GeneratorSources.h"
#include "playback/Song.h"
#include "song-editor/model/ChoreographyDocument.h"
#include "song-editor/model/MediaAnalysis.h"
#include "song-editor/preview/EditorPreview.h"

#include <algorithm>
#include <cmath>

const QString PreviewTransport::previewVolumeKey = QStringLiteral("editorPreviewVolume");

PreviewTransport::PreviewTransport(const Song& song, const ChoreographyDocument& document,
                                   const MediaAnalysis& media, Platform platform, QObject* parent)
    : QObject(parent), document_(document), media_(media), store_(platform.store),
      preview_(std::make_unique<EditorPreview>(song, platform.store, platform.audioSinks,
                                               platform.generators)) {
    restoreStoredVolume();
    awaitShader(song, platform.generators);
    // The division is in whole milliseconds, so the timer fires every 33 ms.
    previewTimer_.setInterval(std::chrono::milliseconds(1000) / 30);
    connect(&previewTimer_, &QTimer::timeout, this, &PreviewTransport::previewTick);
}

// Defaulted here because the unique_ptr needs the complete EditorPreview to delete it, and the
// header only declares that class.
PreviewTransport::~PreviewTransport() = default;

void PreviewTransport::setPlayheadPosition(double seconds) {
    playheadPosition_ = seconds;
    Q_EMIT playheadPositionChanged();
}

void PreviewTransport::setIsPlaying(bool isPlaying) {
    isPlaying_ = isPlaying;
    Q_EMIT isPlayingChanged();
}

void PreviewTransport::startPreview() {
    if (isPlaying_ || isReleased_)
        return;
    setIsPlaying(true);
    preview_->start(document_.choreography(), playheadPosition_);
    previewTimer_.start();
}

void PreviewTransport::stopPreview() {
    // There is no check for a preview that is already stopped: isPlayingChanged is emitted then
    // too.
    setIsPlaying(false);
    previewTimer_.stop();
    preview_->stop();
}

void PreviewTransport::previewTick() {
    setPlayheadPosition(preview_->step(playheadPosition_, media_.songDuration()));
}

void PreviewTransport::seek(double seconds) {
    // playheadPosition_ stays as it is, so a caller that wants both calls setPlayheadPosition() as
    // well.
    preview_->seek(seconds, isPlaying_, document_.choreography());
}

void PreviewTransport::setPreviewVolume(double volume) {
    previewVolume_ = std::clamp(volume, 0.0, 1.0);
    // Listeners hear of the change before the player and the store get it, but they already read
    // the clamped value.
    Q_EMIT previewVolumeChanged();
    applyPreviewVolume();
}

void PreviewTransport::applyPreviewVolume() {
    preview_->setVolume(previewVolume_);
    store_.setDouble(previewVolumeKey, previewVolume_);
}

void PreviewTransport::restoreStoredVolume() {
    const std::optional<double> stored = store_.doubleValue(previewVolumeKey);
    // NaN is caught here because std::clamp would let it through. In this case the default goes to
    // the player but isn't written to the store.
    if (!stored || std::isnan(*stored)) {
        preview_->setVolume(previewVolume_);
        return;
    }
    previewVolume_ = std::clamp(*stored, 0.0, 1.0);
    // Writes the clamped value back, so a stored 1.4 becomes 1. No signal is emitted.
    applyPreviewVolume();
}

// A shader song whose program the ISF library is still loading or compiling shows its picture
// once the library has finished it.
void PreviewTransport::awaitShader(const Song& song, const GeneratorSources& generators) {
    if (preview_->awaitedShader().isEmpty())
        return;
    // The callback holds its own copy of the song but only a reference to the generators, which
    // must therefore outlive the wait.
    shaderWait_ =
        generators.whenShaderFinished(preview_->awaitedShader(), this, [this, song, &generators] {
            preview_->makeGeneratorPicture(song, generators);
            Q_EMIT previewTextureSourceChanged();
        });
}

std::shared_ptr<TextureSource> PreviewTransport::previewTextureSource() const {
    return preview_->textureSource();
}

std::shared_ptr<EffectManager> PreviewTransport::previewEffectManager() const {
    return preview_->effectManager();
}

void PreviewTransport::followEdit() {
    // A paused preview is left alone here; the next start or seek reads the edited choreography.
    if (isPlaying_)
        preview_->restartChoreography(document_.choreography());
}

void PreviewTransport::release() {
    if (isReleased_)
        return;
    // Set before anything is torn down, so that a listener reacting to the stop can't start the
    // preview again.
    isReleased_ = true;
    // Without this, a shader finishing later would make a picture for a preview that has been
    // released.
    disconnect(shaderWait_);
    if (isPlaying_)
        stopPreview();
    preview_->release();
    // Lets the views fetch the picture again, now that the preview has let go of it.
    Q_EMIT previewTextureSourceChanged();
}
