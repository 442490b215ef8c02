// Stopping: the fade-out stop with its clean-up, stop notes, the hard reset of both decks and
// the end of a song's item.
#include "playback/VideoPlayerModel.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "render/VideoTextureSource.h"
#include "triggers/ChoreographyEngine.h"

void VideoPlayerModel::stopPlayback() {
    if (isStopping_)
        return;
    isStopping_ = true;
    const std::optional<QUuid> stoppedSongID =
        currentSong_ ? std::optional<QUuid>(currentSong_->id) : std::nullopt;
    cancelPendingStop();
    if (choreographyEngine_)
        choreographyEngine_->stopChoreography();
    stopPlaybackClock();
    // A prerolled song that the fast path started but the main thread never took over stops
    // being counted as started.
    clearFastPathFired();
    refreshFastPathNotes();

    // With nothing on screen and the output already out, a fade would only make the idle image
    // blink: the clean-up follows at once.
    const bool isOutputAlreadyOut = !isPlaying_ && masterOpacity_ == 0;
    const double fade = isOutputAlreadyOut ? 0.0 : stopFadeOutDuration_ / 1000.0;
    if (fade > 0) {
        stopFadeStart_ = clock_.now();
        stopFadeLength_ = fade;
        stopFadeTimer_.start();
    } else {
        assign(masterOpacity_, 0.0);
        assign(logoOpacity_, 1.0);
    }
    pendingCleanupTask_.schedule(fade + settleTime,
                                 [this, stoppedSongID] { stopCleanup(stoppedSongID); });
    if (!hasPlayedAtLeastOnce_)
        setHasPlayedAtLeastOnce(true);
}

// Eases out: the output falls fast at first, the idle image comes up alongside.
void VideoPlayerModel::stopFadeTick() {
    const double progress = std::min(1.0, (clock_.now() - stopFadeStart_) / stopFadeLength_);
    const double eased = 1.0 - (1.0 - progress) * (1.0 - progress);
    assign(masterOpacity_, 1.0 - eased);
    assign(logoOpacity_, eased);
    if (progress >= 1.0)
        stopFadeTimer_.stop();
}

void VideoPlayerModel::stopCleanup(std::optional<QUuid> songID) {
    stopFadeTimer_.stop();
    resetPlayers();
    isStopping_ = false;
    refreshFastPathNotes();
    if (songID)
        armNextAfter(*songID);
}

void VideoPlayerModel::cancelPendingStop() {
    stopFadeTimer_.stop();
    pendingCleanupTask_.cancel();
}

bool VideoPlayerModel::handleStopNote(int note) {
    if (isStopping_)
        return false;
    if (globalStopNote_ && *globalStopNote_ == note) {
        // Taken even when nothing plays.
        if (isPlaying_) {
            appendLog(QStringLiteral("MIDI Stop (global note %1)").arg(note));
            stopPlayback();
        }
        return true;
    }
    if (!currentSong_ || !isPlaying_ || currentSong_->stopNote != note)
        return false;
    appendLog(note == currentSong_->note
                  ? QStringLiteral("MIDI Stop (toggle for %1)").arg(currentSong_->displayName())
                  : QStringLiteral("MIDI Stop (stop note %1 for %2)")
                        .arg(note)
                        .arg(currentSong_->displayName()));
    stopPlayback();
    return true;
}

void VideoPlayerModel::resetPlayers() {
    playerA_->pause();
    playerB_->pause();
    assign(isPlaying_, false);
    isStopping_ = false;
    if (choreographyEngine_)
        choreographyEngine_->stopChoreography();
    stopPlaybackClock();
    for (std::optional<QUuid>* mapping : {&deckA_MappingID_, &deckB_MappingID_}) {
        if (*mapping)
            releaseSongAccess(**mapping);
        mapping->reset();
    }
    // After a generator song both decks show video again.
    for (const ActiveDeck deck : {ActiveDeck::A, ActiveDeck::B}) {
        if (!std::dynamic_pointer_cast<VideoTextureSource>(textureSource(deck)))
            textureSourceField(deck) = makeMainThreadShared<VideoTextureSource>(player(deck));
    }
    currentSong_.reset();
    for (qsizetype i = 0, count = songs_.size(); i < count; ++i) {
        songs_[i].state = songs_[i].id == armedMappingID_ ? ClipState::armed : ClipState::idle;
        Q_EMIT changed();
    }
    refreshFastPathNotes();
}

// At its item's end a looping song starts again at the latency offset; any other stops.
void VideoPlayerModel::observeItemEnd(const std::shared_ptr<MediaItem>& item, const Song& song,
                                      const std::shared_ptr<MediaPlayer>& player) {
    disconnect(itemEndConnection_);
    itemEndConnection_ =
        connect(player.get(), &MediaPlayer::itemDidPlayToEnd, this,
                [this, song, endedItem = item.get(),
                 weakPlayer = std::weak_ptr<MediaPlayer>(player)](MediaItem* ended) {
                    const auto player = weakPlayer.lock();
                    if (!player || ended != endedItem || player->currentItem().get() != endedItem ||
                        !isPlaying_)
                        return;
                    if (song.isLooping) {
                        player->seek(videoLatencyOffset_, MediaPlayer::SeekTolerance::Default);
                        player->play();
                    } else {
                        stopPlayback();
                    }
                });
}
