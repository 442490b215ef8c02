// Starting songs: the trigger by note, the video play on the standby deck with its item
// handlers, the switch-over of the decks with cut or crossfade, and the playback clock.
#include "playback/VideoPlayerModel.h"

#include "platform/Log.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UrlPaths.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "render/VideoTextureSource.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"

#include <cmath>

namespace {

// A new item reads this far ahead: enough to start at once, little to wait for.
constexpr double newItemForwardBuffer = 2.0;
// The periodic time observer's period, and the least change of length worth publishing.
constexpr double timeObserverInterval = 0.25;
constexpr double durationThreshold = 0.5;

ActiveDeck otherDeck(ActiveDeck deck) {
    return deck == ActiveDeck::A ? ActiveDeck::B : ActiveDeck::A;
}

} // namespace

void VideoPlayerModel::triggerNote(int note) {
    if (isStopping_) {
        appendLog(QStringLiteral("Abort stop fade -- restarting via note %1").arg(note));
        cancelPendingStop();
        resetPlayers();
    }
    const auto found = std::find_if(songs_.cbegin(), songs_.cend(),
                                    [note](const Song& song) { return song.note == note; });
    if (found == songs_.cend()) {
        appendLog(QStringLiteral("Note %1 not mapped").arg(note), true);
        return;
    }
    playSong(*found);
}

void VideoPlayerModel::playSong(const Song& song) {
    if (song.isGeneratorSong()) {
        playGeneratorSong(song);
        return;
    }
    playVideoSong(song);
}

// Everything a play does before it touches the decks: the outgoing song's live effects are
// saved into its setlist entry, and its stop, choreography and clock end. Gives the song to
// play with its saved effects as they stand after that save (a re-triggered song gets back the
// settings it just had).
Song VideoPlayerModel::beginPlay(const Song& song) {
    if (effectManager_ && currentSong_) {
        if (Song* outgoing = findSong(currentSong_->id)) {
            outgoing->effectState = effectManager_->captureSnapshot();
            Q_EMIT changed();
        }
    }
    isStopping_ = false;
    cancelPendingStop();
    if (choreographyEngine_)
        choreographyEngine_->stopChoreography();
    stopPlaybackClock();
    Song playing = song;
    if (const Song* entry = findSong(song.id))
        playing.effectState = entry->effectState;
    return playing;
}

void VideoPlayerModel::setOutgoingClipState(const Song& song) {
    if (currentSong_ && currentSong_->id != song.id)
        setClipState(currentSong_->id,
                     currentSong_->id == armedMappingID_ ? ClipState::armed : ClipState::idle);
}

void VideoPlayerModel::playVideoSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before anything stops.
    if (!isExistingLocalFile(requested.url)) {
        appendLog(QStringLiteral("ERROR: File missing: ") + requested.displayName(), true);
        return;
    }
    const auto accessURL = resolvePlaybackURL(requested);
    if (!accessURL)
        return; // refused; the event log says so
    const Song song = beginPlay(requested);

    setOutgoingClipState(song);
    currentSong_ = song;
    qCInfo(Log::playback()).noquote()
        << QStringLiteral("playSong '%1' note=%2 songURL=%3 accessURL=%4")
               .arg(song.name)
               .arg(song.note)
               .arg(urlPath(song.url), urlPath(*accessURL));

    const ActiveDeck target = otherDeck(activeDeck_);
    const std::shared_ptr<MediaPlayer>& newPlayer = player(target);
    const std::shared_ptr<MediaPlayer> outgoingPlayer = player(activeDeck_);
    if (!std::dynamic_pointer_cast<VideoTextureSource>(textureSource(target)))
        textureSourceField(target) = makeMainThreadShared<VideoTextureSource>(newPlayer);
    setDeckMapping(target, song.id);

    // The standby records are used up by every video play, whether they matched or not.
    const bool isReusingPreroll =
        prerolledDeck_ && prerolledDeck_->songID == song.id && prerolledDeck_->deck == target;
    setPrerolledDeck(std::nullopt);
    {
        std::lock_guard lock(fastPathSnapshotMutex_);
        fastPathSnapshot_.reset();
    }
    stopPrerollObservation();
    {
        std::lock_guard lock(fastPathFiredMutex_);
        if (fastPathFired_ == song.id)
            fastPathFired_.reset();
    }
    refreshFastPathNotes();

    if (isReusingPreroll) {
        applyPlayerVolume(*newPlayer);
        newPlayer->setAutomaticallyWaitsToMinimizeStalling(false);
        if (videoLatencyOffset_ > 0)
            newPlayer->seek(videoLatencyOffset_, MediaPlayer::SeekTolerance::Zero);
        // The MIDI input thread may have started it already; it is started only when it stands.
        if (newPlayer->rate() == 0)
            newPlayer->playImmediately(1.0);
        if (!isMuted_ && newPlayer->currentItem())
            newPlayer->currentItem()->setAudioEnabled(true);
    } else {
        const auto preloaded = preloadedAssets_.constFind(song.id);
        const QString path =
            preloaded != preloadedAssets_.cend() ? preloaded->path : accessURL->toLocalFile();
        auto item = makeMainThreadShared<MediaItem>(path);
        item->setPreferredForwardBufferDuration(newItemForwardBuffer);
        newPlayer->replaceCurrentItem(item);
        applyPlayerVolume(*newPlayer);
        newPlayer->setAutomaticallyWaitsToMinimizeStalling(false);
        watchItemStatus(item, newPlayer, song.id);
    }
    if (!newPlayer->currentItem())
        return;

    const bool hadPlayed = switchOver(song, target);
    moveTimeObserver(target, newPlayer);
    appendLog(QStringLiteral("Play: ") + song.displayName());
    crossfadeTo(target, hadPlayed, outgoingPlayer);
    observeItemEnd(newPlayer->currentItem(), song, newPlayer);
    finishPlay(song);
}

bool VideoPlayerModel::switchOver(const Song& song, ActiveDeck target) {
    assign(isPlaying_, true);
    assign(masterOpacity_, 1.0);
    assign(logoOpacity_, 0.0);
    setClipState(song.id, ClipState::playing);
    assign(activeDeck_, target);
    const bool hadPlayed = hasPlayedAtLeastOnce_;
    setHasPlayedAtLeastOnce(true);
    refreshFastPathNotes();
    return hadPlayed;
}

// The first play since launch (or since the stage reset) is a cut; later ones crossfade when
// crossfade is on. The outgoing deck is paused once the fade is over.
void VideoPlayerModel::crossfadeTo(ActiveDeck target, bool hadPlayed,
                                   const std::shared_ptr<MediaPlayer>& outgoingPlayer) {
    const double length = isCrossfadeEnabled_ && hadPlayed ? crossfadeDuration_ / 1000.0 : 0.0;
    setDeckOpacities(target == ActiveDeck::A ? 1.0 : 0.0, target == ActiveDeck::A ? 0.0 : 1.0,
                     length);
    pendingCleanupTask_.schedule(length + settleTime,
                                 [outgoing = std::weak_ptr<MediaPlayer>(outgoingPlayer)] {
                                     if (const auto player = outgoing.lock())
                                         player->pause();
                                 });
}

void VideoPlayerModel::setDeckOpacities(double opacityA, double opacityB, double length) {
    const double now = clock_.now();
    fadeFromOpacityA_ = drawnDeckOpacity(ActiveDeck::A, now);
    fadeFromOpacityB_ = drawnDeckOpacity(ActiveDeck::B, now);
    fadeStartTime_ = now;
    fadeDuration_ = std::max(0.0, length);
    assign(opacityA_, opacityA);
    assign(opacityB_, opacityB);
}

OpacityFade VideoPlayerModel::deckOpacityFade(ActiveDeck deck) const {
    const bool isA = deck == ActiveDeck::A;
    return {isA ? fadeFromOpacityA_ : fadeFromOpacityB_, isA ? opacityA_ : opacityB_,
            fadeStartTime_, fadeDuration_};
}

double VideoPlayerModel::drawnDeckOpacity(ActiveDeck deck, double hostTime) const {
    return deckOpacityFade(deck).at(hostTime);
}

// After the switch-over: the choreography runs, or the saved effects come back; then the clock
// starts and the next song is armed.
void VideoPlayerModel::finishPlay(const Song& song) {
    const bool hasEvents = song.choreography && !song.choreography->events.isEmpty();
    if (hasEvents && effectManager_) {
        if (choreographyEngine_)
            choreographyEngine_->startChoreography(song.choreography, *effectManager_);
    } else if (song.effectState && effectManager_) {
        effectManager_->restoreSnapshot(*song.effectState);
    }
    startChoreographyTimer();
    armNextAfter(song.id);
}

void VideoPlayerModel::setDeckMapping(ActiveDeck deck, const QUuid& songID) {
    std::optional<QUuid>& mapping = deck == ActiveDeck::A ? deckA_MappingID_ : deckB_MappingID_;
    if (mapping)
        releaseSongAccess(*mapping);
    mapping = songID;
}

// The new item's status is watched from now, its present status included; once it is known
// the rest runs in a later turn of the main thread.
void VideoPlayerModel::watchItemStatus(const std::shared_ptr<MediaItem>& item,
                                       const std::shared_ptr<MediaPlayer>& player,
                                       const QUuid& songID) {
    disconnect(itemStatusConnection_);
    auto check = [this, weakItem = std::weak_ptr<MediaItem>(item),
                  weakPlayer = std::weak_ptr<MediaPlayer>(player), songID] {
        const auto item = weakItem.lock();
        const auto player = weakPlayer.lock();
        if (!item || !player || item->status() == MediaItem::Status::Unknown)
            return;
        disconnect(itemStatusConnection_);
        if (item->status() == MediaItem::Status::ReadyToPlay)
            QMetaObject::invokeMethod(
                this, [this, weakPlayer] { itemBecameReady(weakPlayer.lock()); },
                Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(
                this, [this, item, songID] { itemFailedToLoad(*item, songID); },
                Qt::QueuedConnection);
    };
    itemStatusConnection_ = connect(item.get(), &MediaItem::statusChanged, this, check);
    check();
}

void VideoPlayerModel::itemBecameReady(const std::shared_ptr<MediaPlayer>& player) {
    if (!player)
        return;
    if (videoLatencyOffset_ > 0)
        player->seek(videoLatencyOffset_, MediaPlayer::SeekTolerance::Zero);
    player->preroll(1.0, [](bool) {});
    player->playImmediately(1.0);
}

// The deck switched already and stays on screen without a picture; the song is no longer
// counted as playing.
void VideoPlayerModel::itemFailedToLoad(const MediaItem& item, const QUuid& songID) {
    const QString reason =
        item.errorText().isEmpty() ? QStringLiteral("unknown") : item.errorText();
    appendLog(QStringLiteral("Error: item failed to load – ") + reason, true);
    setClipState(songID, ClipState::idle);
}

void VideoPlayerModel::moveTimeObserver(ActiveDeck deck,
                                        const std::shared_ptr<MediaPlayer>& player) {
    if (const auto previous = timeObserverPlayer_.lock())
        previous->removeTimeObserver(timeObserverToken_);
    timeObserverPlayer_.reset();
    timeObserverToken_ = player->addPeriodicTimeObserver(
        timeObserverInterval,
        [this, deck, weakItem = std::weak_ptr<MediaItem>(player->currentItem())](double time) {
            if (activeDeck_ != deck)
                return;
            assign(currentTime_, time);
            const auto item = weakItem.lock();
            const double length = item ? item->duration() : std::nan("");
            if (!std::isnan(length) && std::abs(length - duration_) > durationThreshold)
                assign(duration_, length);
        });
    timeObserverPlayer_ = player;
}

void VideoPlayerModel::startChoreographyTimer() {
    choreographyTimer_.start();
}

void VideoPlayerModel::stopPlaybackClock() {
    choreographyTimer_.stop();
}

void VideoPlayerModel::choreographyTick() {
    const double time = currentSong_ && currentSong_->isGeneratorSong()
                            ? clock_.now() - generatorStartTime_
                            : player(activeDeck_)->currentTime();
    if (choreographyEngine_)
        choreographyEngine_->updateChoreography(time);
    if (midiEffectEngine_)
        midiEffectEngine_->tick();
    pushAudioLevelsToGenerator();
}
