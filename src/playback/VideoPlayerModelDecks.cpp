// The two decks: their players and picture sources, the hard reset, and the standby records
// that arming leaves on the deck that is not active.
#include "playback/VideoPlayerModel.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaPlayer.h"
#include "render/VideoTextureSource.h"

const std::shared_ptr<MediaPlayer>& VideoPlayerModel::player(ActiveDeck deck) const {
    return deck == ActiveDeck::A ? playerA_ : playerB_;
}

std::shared_ptr<TextureSource>& VideoPlayerModel::textureSourceField(ActiveDeck deck) {
    return deck == ActiveDeck::A ? textureSourceA_ : textureSourceB_;
}

std::shared_ptr<TextureSource> VideoPlayerModel::textureSource(ActiveDeck deck) {
    std::shared_ptr<TextureSource>& source = textureSourceField(deck);
    // Render threads may let go of a source last: it is destroyed on the main thread.
    if (!source)
        source = makeMainThreadShared<VideoTextureSource>(player(deck));
    return source;
}

std::shared_ptr<TextureSource> VideoPlayerModel::textureSourceA() {
    return textureSource(ActiveDeck::A);
}

std::shared_ptr<TextureSource> VideoPlayerModel::textureSourceB() {
    return textureSource(ActiveDeck::B);
}

bool VideoPlayerModel::isPlayingSong(const QUuid& songID) const {
    return isPlaying_ && currentSong_ && currentSong_->id == songID;
}

void VideoPlayerModel::setPrerolledDeck(std::optional<PrerolledDeck> prerolled) {
    prerolledDeck_ = prerolled;
    assign(prerolledStandbyDeck_,
           prerolled ? std::optional<ActiveDeck>(prerolled->deck) : std::nullopt);
}

std::optional<VideoPlayerModel::PrerolledSnapshot> VideoPlayerModel::fastPathSnapshot() const {
    std::lock_guard lock(fastPathSnapshotMutex_);
    return fastPathSnapshot_;
}

void VideoPlayerModel::clearStandbyPreroll() {
    stopPrerollObservation();
    if (prerolledDeck_) {
        if (!isPlayingSong(prerolledDeck_->songID))
            player(prerolledDeck_->deck)->replaceCurrentItem(nullptr);
        setPrerolledDeck(std::nullopt);
    }
    {
        std::lock_guard lock(fastPathSnapshotMutex_);
        fastPathSnapshot_.reset();
    }
    clearFastPathFired();
    refreshFastPathNotes();
}
