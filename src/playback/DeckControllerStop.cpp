// Stopping: the fade-out stop with its clean-up, stop notes, the hard reset of both decks and
// the end of a song's item.
#include "playback/DeckController.h"

#include "platform/HostClock.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Arming.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/PlaybackClock.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "playback/Setlist.h"
#include "playback/StageState.h"
#include "playback/VideoAccess.h"
#include "render/EffectManager.h"
#include "triggers/ChoreographyEngine.h"

void DeckController::stopPlayback() {
    // The armed song that a song still opening took the standby deck from waits there again.
    if (giveUpComingSong()) {
        updateStandbyDeckUse();
        parts_.arming.prerollArmedSong();
    }
    if (parts_.state.isStopping())
        return;
    // A prerolled song that the fast path started but the main thread never took over stops
    // being counted as started.
    parts_.fastPath.clearFired();
    fadeOut();
}

bool DeckController::giveUpComingSong() {
    disconnect(shaderWait_);
    const bool wasOpening = incoming_.opening().has_value();
    incoming_.giveUp();
    return wasOpening;
}

bool DeckController::isSongComing() const {
    return incoming_.opening() || shaderWait_ || parts_.fastPath.fired();
}

void DeckController::fadeOut() {
    PlaybackState& state = parts_.state;
    if (state.isStopping())
        return;
    state.setIsStopping(true);
    const std::optional<QUuid> stoppedSongID =
        state.currentSong() ? std::optional<QUuid>(state.currentSong()->id) : std::nullopt;
    cancelPendingStop();
    stopChoreography();
    parts_.playbackClock.stop();
    parts_.fastPath.refreshFastPathNotes();

    // With nothing on screen and the output already out, a fade would only make the idle image
    // blink: the clean-up follows at once.
    const bool isOutputAlreadyOut = !state.isPlaying() && state.masterOpacity() == 0;
    const double fade = isOutputAlreadyOut ? 0.0 : parts_.settings.stopFadeOutDuration() / 1000.0;
    if (fade > 0) {
        stopFadeStart_ = state.clock().now();
        stopFadeLength_ = fade;
        stopFadeTimer_.start();
    } else {
        state.setMasterOpacity(0.0);
        state.setLogoOpacity(1.0);
    }
    pendingCleanupTask_.schedule(fade + settleTime,
                                 [this, stoppedSongID] { stopCleanup(stoppedSongID); });
    if (!parts_.stage.hasPlayedAtLeastOnce())
        parts_.stage.setHasPlayedAtLeastOnce(true);
}

// Eases out: the output falls fast at first, the idle image comes up alongside.
void DeckController::stopFadeTick() {
    PlaybackState& state = parts_.state;
    const double progress = std::min(1.0, (state.clock().now() - stopFadeStart_) / stopFadeLength_);
    const double eased = 1.0 - (1.0 - progress) * (1.0 - progress);
    state.setMasterOpacity(1.0 - eased);
    state.setLogoOpacity(eased);
    if (progress >= 1.0)
        stopFadeTimer_.stop();
}

// A song on its way to the screen still comes in after the clean-up of a clip's end, and arms
// the song after it then.
void DeckController::stopCleanup(std::optional<QUuid> songID) {
    stopFadeTimer_.stop();
    resetDecks();
    parts_.state.setIsStopping(false);
    parts_.fastPath.refreshFastPathNotes();
    if (songID && !isSongComing())
        parts_.arming.armNextAfter(*songID);
}

void DeckController::cancelPendingStop() {
    stopFadeTimer_.stop();
    pendingCleanupTask_.cancel();
}

bool DeckController::handleStopNote(int note) {
    const PlaybackState& state = parts_.state;
    if (state.isStopping())
        return false;
    const auto globalStopNote = parts_.settings.globalStopNote();
    if (globalStopNote && *globalStopNote == note) {
        // Taken even when nothing plays.
        if (state.isPlaying()) {
            parts_.eventLog.appendLog(QStringLiteral("MIDI Stop (global note %1)").arg(note));
            stopPlayback();
        }
        return true;
    }
    const auto& song = state.currentSong();
    if (!song || !state.isPlaying() || song->stopNote != note)
        return false;
    parts_.eventLog.appendLog(
        note == song->note
            ? QStringLiteral("MIDI Stop (toggle for %1)").arg(song->displayName())
            : QStringLiteral("MIDI Stop (stop note %1 for %2)").arg(note).arg(song->displayName()));
    stopPlayback();
    return true;
}

void DeckController::resetPlayers() {
    giveUpComingSong();
    resetDecks();
}

void DeckController::resetDecks() {
    Decks& decks = parts_.decks;
    decks.playerA()->pause();
    decks.playerB()->pause();
    // Nothing fades out any more: the standby deck is free for the armed song.
    isOutgoingFading_ = false;
    updateStandbyDeckUse();
    parts_.state.setIsPlaying(false);
    parts_.state.setIsStopping(false);
    stopChoreography();
    parts_.playbackClock.stop();
    for (const ActiveDeck deck : {ActiveDeck::A, ActiveDeck::B}) {
        if (const auto previous = decks.replaceMapping(deck, std::nullopt))
            parts_.access.releaseSongAccess(*previous);
        // After a generator song both decks show video again.
        decks.showVideo(deck);
    }
    parts_.state.setCurrentSong(std::nullopt);
    parts_.setlist.resetClipStates(parts_.arming.armedMappingID());
    if (const auto& opening = incoming_.opening())
        parts_.setlist.setClipState(opening->song.id, ClipState::loading);
    parts_.fastPath.refreshFastPathNotes();
}

// At its item's end a looping song starts again at the latency offset; any other stops. So it
// does when its pictures stop early (the file is cut off, or reading or decoding broke off
// there), once the event log has said why. A restart that breaks before it shows a picture
// fails the item: the song stops then, instead of starting again and again.
void DeckController::observeItemEnd(const std::shared_ptr<MediaItem>& item, const Song& song,
                                    const std::shared_ptr<MediaPlayer>& player) {
    for (QMetaObject::Connection& connection : itemConnections_)
        disconnect(connection);
    hasToldItemProblem_ = false;
    // The player, when the news is of its item and that item still plays the song on screen
    // (not one replaced since, nor one fading out under the next song).
    const auto playingPlayer = [this, songID = song.id, watched = item.get(),
                                weakPlayer = std::weak_ptr<MediaPlayer>(player)](
                                   const MediaItem* news) -> std::shared_ptr<MediaPlayer> {
        const auto player = weakPlayer.lock();
        const auto& current = parts_.state.currentSong();
        if (!player || news != watched || player->currentItem().get() != watched ||
            !parts_.state.isPlaying() || !current || current->id != songID)
            return nullptr;
        return player;
    };
    itemConnections_ = {
        connect(player.get(), &MediaPlayer::itemDidPlayToEnd, this,
                [this, song, playingPlayer](MediaItem* ended) {
                    if (const auto player = playingPlayer(ended))
                        endItem(song, *player, QString());
                }),
        connect(player.get(), &MediaPlayer::itemFailedToPlayToEnd, this,
                [this, song, playingPlayer](MediaItem* ended, const QString& reason) {
                    if (const auto player = playingPlayer(ended))
                        endItem(song, *player, reason);
                }),
        connect(item.get(), &MediaItem::statusChanged, this,
                [this, song, playingPlayer, watched = item.get()] {
                    if (watched->status() == MediaItem::Status::Failed && playingPlayer(watched)) {
                        tellItemProblem(song, watched->errorText());
                        stopEndedSong();
                    }
                }),
    };
}

void DeckController::endItem(const Song& song, MediaPlayer& player, const QString& reason) {
    if (!reason.isEmpty())
        tellItemProblem(song, reason);
    if (song.isLooping) {
        player.seek(parts_.settings.videoLatencyOffset(), MediaPlayer::SeekTolerance::Default);
        player.play();
    } else {
        stopEndedSong();
    }
}

// The end stops what the clip played, not what was triggered after it: a song opening on the
// standby deck or waiting for its shader comes in as it would have, and a song that the fast
// path started has the screen already, with nothing of the clip left there to fade out; the main
// thread takes it over next.
void DeckController::stopEndedSong() {
    if (!parts_.fastPath.fired())
        fadeOut();
}
