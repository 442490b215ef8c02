// Starting songs: the trigger by note, the video or generator play on the standby deck with its
// item handlers, and the switch-over of the decks with cut or crossfade.
#include "playback/DeckController.h"

#include "platform/Log.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UrlPaths.h"
#include "platform/media/MediaFile.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Arming.h"
#include "playback/AudioOutput.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/PlaybackClock.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "playback/Setlist.h"
#include "playback/StageState.h"
#include "playback/StandbyDeck.h"
#include "playback/VideoAccess.h"
#include "render/EffectManager.h"
#include "sources/CustomShaderManager.h"
#include "sources/GenerativeTextureSource.h"
#include "sources/ISFShaderManager.h"
#include "sources/ISFTextureSource.h"
#include "sources/OverlayManager.h"
#include "triggers/ChoreographyEngine.h"

#include <QFileInfo>

#include <cmath>

namespace {

// A new item reads this far ahead: enough to start at once, little to wait for.
constexpr double newItemForwardBuffer = 2.0;
// The periodic time observer's period, and the least change of length worth publishing.
constexpr double timeObserverInterval = 0.25;
constexpr double durationThreshold = 0.5;

// The event log's line for a song that cannot play, with the first line of the reason.
QString cannotPlayMessage(const Song& song, const QString& reason) {
    return QStringLiteral("ERROR: Cannot play %1 – %2")
        .arg(song.displayName(), reason.section(QLatin1Char('\n'), 0, 0));
}

// The event log's line for a song whose URL names no regular local file: something that is
// there (a folder, a named pipe) is named for what it is, in the player's words; anything else
// is missing.
QString notAFileMessage(const Song& song) {
    const QString path = song.url.isLocalFile() ? song.url.toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStringLiteral("ERROR: File missing: ") + song.displayName();
    return cannotPlayMessage(song, MediaFile::fileProblem(path));
}

} // namespace

DeckController::DeckController(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {
    stopFadeTimer_.setTimerType(Qt::PreciseTimer);
    stopFadeTimer_.setInterval(stopFadeTickMs);
    connect(&stopFadeTimer_, &QTimer::timeout, this, &DeckController::stopFadeTick);
}

void DeckController::abortStopFade(int note) {
    if (!parts_.state.isStopping())
        return;
    parts_.eventLog.appendLog(
        QStringLiteral("Abort stop fade -- restarting via note %1").arg(note));
    cancelPendingStop();
    resetPlayers();
}

void DeckController::triggerNote(int note) {
    abortStopFade(note);
    const QList<Song>& songs = parts_.setlist.songs();
    const auto found = std::find_if(songs.cbegin(), songs.cend(),
                                    [note](const Song& song) { return song.note == note; });
    if (found == songs.cend()) {
        parts_.eventLog.appendLog(QStringLiteral("Note %1 not mapped").arg(note), true);
        return;
    }
    playSong(Song(*found));
}

void DeckController::triggerSong(const QUuid& songID) {
    const Song* found = parts_.setlist.song(songID);
    if (!found)
        return;
    const Song song = *found;
    abortStopFade(song.note);
    playSong(song);
}

void DeckController::playSong(const Song& song) {
    // A later play goes before a song still waiting for its shader.
    disconnect(shaderWait_);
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
Song DeckController::beginPlay(const Song& song) {
    const auto& current = parts_.state.currentSong();
    if (parts_.links.effectManager && current) {
        const auto snapshot = parts_.links.effectManager->captureSnapshot();
        parts_.setlist.update(current->id,
                              [&](Song& outgoing) { outgoing.effectState = snapshot; });
    }
    parts_.state.setIsStopping(false);
    cancelPendingStop();
    stopChoreography();
    parts_.playbackClock.stop();
    Song playing = song;
    if (const Song* entry = parts_.setlist.song(song.id))
        playing.effectState = entry->effectState;
    return playing;
}

void DeckController::setOutgoingClipState(const Song& song) {
    const auto& current = parts_.state.currentSong();
    if (current && current->id != song.id)
        parts_.setlist.setClipState(current->id, current->id == parts_.arming.armedMappingID()
                                                     ? ClipState::armed
                                                     : ClipState::idle);
}

void DeckController::playVideoSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before anything stops.
    if (!isExistingLocalFile(requested.url)) {
        parts_.eventLog.appendLog(notAFileMessage(requested), true);
        return;
    }
    const auto accessURL = parts_.access.resolvePlaybackURL(requested);
    if (!accessURL)
        return; // refused; the event log says so
    const Song song = beginPlay(requested);

    setOutgoingClipState(song);
    parts_.state.setCurrentSong(song);
    qCInfo(Log::playback()).noquote()
        << QStringLiteral("playSong '%1' note=%2 songURL=%3 accessURL=%4")
               .arg(song.loggedName())
               .arg(song.note)
               .arg(urlPath(song.url), urlPath(*accessURL));

    const ActiveDeck outgoing = parts_.state.activeDeck();
    const ActiveDeck target = Decks::otherDeck(outgoing);
    const std::shared_ptr<MediaPlayer>& newPlayer = parts_.decks.player(target);
    const std::shared_ptr<MediaPlayer> outgoingPlayer = parts_.decks.player(outgoing);
    parts_.decks.showVideo(target);
    setDeckMapping(target, song.id);

    // The switch of decks the fast path made for this song, if it started it; then the standby
    // records are used up by every video play, whether they matched or not.
    const auto firedSwitch = parts_.fastPath.firedSwitch(song.id);
    if (parts_.standby.takePreroll(song.id, target)) {
        parts_.audio.applyPlayerVolume(*newPlayer);
        newPlayer->setAutomaticallyWaitsToMinimizeStalling(false);
        const double offset = parts_.settings.videoLatencyOffset();
        if (offset > 0)
            newPlayer->seek(offset, MediaPlayer::SeekTolerance::Zero);
        // The MIDI input thread may have started it already; it is started only when it stands.
        if (newPlayer->rate() == 0)
            newPlayer->playImmediately(1.0);
        if (!parts_.audio.isMuted() && newPlayer->currentItem())
            newPlayer->currentItem()->setAudioEnabled(true);
    } else {
        const auto& assets = parts_.arming.preloadedAssets();
        const auto preloaded = assets.constFind(song.id);
        const QString path =
            preloaded != assets.cend() ? preloaded->path : accessURL->toLocalFile();
        auto item = makeMainThreadShared<MediaItem>(path);
        item->setPreferredForwardBufferDuration(newItemForwardBuffer);
        newPlayer->replaceCurrentItem(item);
        parts_.audio.applyPlayerVolume(*newPlayer);
        newPlayer->setAutomaticallyWaitsToMinimizeStalling(false);
        watchItemStatus(item, newPlayer, song.id);
    }
    if (!newPlayer->currentItem())
        return;

    const bool hadPlayed = switchOver(song, target);
    moveTimeObserver(target, newPlayer);
    parts_.eventLog.appendLog(QStringLiteral("Play: ") + song.displayName());
    crossfadeTo(target, hadPlayed, outgoingPlayer, firedSwitch);
    observeItemEnd(newPlayer->currentItem(), song, newPlayer);
    finishPlay(song);
}

// The picture source of a generator song; none when it has nothing to make its pictures with
// (the event log says why), or when its ISF shader is compiled first (it then plays once the
// shader is done). An ISF song plays its shader when the ISF shader library lists it; a shader
// that did not compile does not play. Otherwise it plays its generator's kernel, if it has one.
// A kernel the custom shader manager lists is drawn by its program alone (nothing when it did
// not compile), even when it shares a built-in generator's name; any other custom kernel is drawn
// by its name.
std::shared_ptr<TextureSource> DeckController::makeGeneratorSource(const Song& song) {
    const Clock& clock = parts_.state.clock();
    std::optional<QString> shaderProblem;
    if (ISFShaderManager* isf = parts_.links.isfShaderManager; isf && song.isfShaderName) {
        ISFSceneLoad load = isf->loadScene(*song.isfShaderName);
        switch (load.status) {
        case ISFSceneLoad::Status::ready:
            return std::make_shared<ISFTextureSource>(*song.isfShaderName, std::move(load.scene),
                                                      clock);
        case ISFSceneLoad::Status::compiling:
            awaitShader(song, load.file);
            return nullptr;
        case ISFSceneLoad::Status::failed:
            parts_.eventLog.appendLog(cannotPlayMessage(song, load.error), true);
            return nullptr;
        case ISFSceneLoad::Status::notListed:
            shaderProblem = load.error;
            break;
        }
    }
    const std::optional<QString> kernelName = song.generatorKernelName();
    if (!kernelName) {
        if (shaderProblem)
            parts_.eventLog.appendLog(cannotPlayMessage(song, *shaderProblem), true);
        return nullptr;
    }
    if (const CustomShaderManager* custom = parts_.links.customShaderManager) {
        if (const auto info = custom->infoForKernel(*kernelName))
            return GenerativeTextureSource::makeCustom(*kernelName, info->needsPreviousFrame,
                                                       custom->compiledLibrary(*kernelName), clock);
    }
    if (!song.generatorType)
        return std::make_shared<GenerativeTextureSource>(*kernelName, false, nullptr, clock);
    return GenerativeTextureSource::makeBuiltIn(*song.generatorType, clock);
}

// The song plays once the ISF library has compiled its shader, as it stands in the setlist then;
// a later play or a stop drops the wait.
void DeckController::awaitShader(const Song& song, const QString& file) {
    disconnect(shaderWait_);
    shaderWait_ = connect(parts_.links.isfShaderManager, &ISFShaderManager::sceneFinished, this,
                          [this, songID = song.id, file](const QString& finished) {
                              if (finished != file)
                                  return;
                              disconnect(shaderWait_);
                              if (const Song* song = parts_.setlist.song(songID))
                                  playGeneratorSong(Song(*song));
                          });
}

void DeckController::playGeneratorSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before anything stops.
    std::shared_ptr<TextureSource> source = makeGeneratorSource(requested);
    if (!source)
        return;
    const Song song = beginPlay(requested);
    setOutgoingClipState(song);
    parts_.state.setCurrentSong(song);
    const ActiveDeck outgoing = parts_.state.activeDeck();
    const std::shared_ptr<MediaPlayer> outgoingPlayer = parts_.decks.player(outgoing);
    const ActiveDeck target = Decks::otherDeck(outgoing);
    parts_.decks.setTextureSource(target, std::move(source));
    parts_.playbackClock.markGeneratorStart();
    // The outgoing video's time and length are not the generator's: its time now counts from
    // here (the playback clock publishes it) and it has no length.
    removeTimeObserver();
    parts_.state.setCurrentTime(0);
    parts_.state.setDuration(0);
    const bool hadPlayed = switchOver(song, target);
    parts_.eventLog.appendLog(QStringLiteral("Play: %1 (Generator)").arg(song.displayName()));
    crossfadeTo(target, hadPlayed, outgoingPlayer);
    finishPlay(song);
}

bool DeckController::switchOver(const Song& song, ActiveDeck target) {
    parts_.state.setIsPlaying(true);
    parts_.state.setMasterOpacity(1.0);
    parts_.state.setLogoOpacity(0.0);
    parts_.setlist.setClipState(song.id, ClipState::playing);
    parts_.state.setActiveDeck(target);
    const bool hadPlayed = parts_.stage.hasPlayedAtLeastOnce();
    parts_.stage.setHasPlayedAtLeastOnce(true);
    parts_.fastPath.refreshFastPathNotes();
    return hadPlayed;
}

// The first play since launch (or since the stage reset) is a cut; later ones crossfade when
// crossfade is on. A song the fast path started keeps the switch the render threads already
// draw, from the moment it was fired. The outgoing deck is paused once the fade is over.
void DeckController::crossfadeTo(ActiveDeck target, bool hadPlayed,
                                 const std::shared_ptr<MediaPlayer>& outgoingPlayer,
                                 const std::optional<FastDeckSwitch::Switch>& firedSwitch) {
    const double length = firedSwitch ? firedSwitch->duration
                          : parts_.settings.isCrossfadeEnabled() && hadPlayed
                              ? parts_.settings.crossfadeDuration() / 1000.0
                              : 0.0;
    const bool isA = target == ActiveDeck::A;
    parts_.state.setDeckOpacities(isA ? 1.0 : 0.0, isA ? 0.0 : 1.0, length,
                                  firedSwitch ? std::optional(firedSwitch->startTime)
                                              : std::nullopt);
    pendingCleanupTask_.schedule(length + settleTime,
                                 [outgoing = std::weak_ptr<MediaPlayer>(outgoingPlayer)] {
                                     if (const auto player = outgoing.lock())
                                         player->pause();
                                 });
}

// After the switch-over: the choreography runs, or the saved effects come back; then the clock
// starts and the next song is armed.
void DeckController::finishPlay(const Song& song) {
    EffectManager* effects = parts_.links.effectManager;
    const bool hasEvents = song.choreography && !song.choreography->events.isEmpty();
    if (hasEvents && effects) {
        if (parts_.links.choreographyEngine)
            parts_.links.choreographyEngine->startChoreography(song.choreography, *effects);
        keepCameraForChoreography(*song.choreography);
    } else if (song.effectState && effects) {
        effects->restoreSnapshot(*song.effectState);
    }
    parts_.playbackClock.start();
    parts_.arming.armNextAfter(song.id);
}

void DeckController::stopChoreography() {
    if (parts_.links.choreographyEngine)
        parts_.links.choreographyEngine->stopChoreography();
    if (parts_.links.overlayManager)
        parts_.links.overlayManager->setKeepCameraAlive(false);
}

void DeckController::keepCameraForChoreography(const Choreography& choreography) {
    OverlayManager* overlays = parts_.links.overlayManager.get();
    const bool usesCamera = std::any_of(
        choreography.events.cbegin(), choreography.events.cend(),
        [](const ChoreographyEvent& event) { return event.effectID == QStringLiteral("camera"); });
    if (!overlays || !usesCamera)
        return;
    overlays->startCamera();
    overlays->setKeepCameraAlive(true);
}

void DeckController::setDeckMapping(ActiveDeck deck, const QUuid& songID) {
    if (const auto previous = parts_.decks.replaceMapping(deck, songID))
        parts_.access.releaseSongAccess(*previous);
}

// The new item's status is watched from now, its present status included; once it is known
// the rest runs in a later turn of the main thread.
void DeckController::watchItemStatus(const std::shared_ptr<MediaItem>& item,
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

void DeckController::itemBecameReady(const std::shared_ptr<MediaPlayer>& player) {
    if (!player)
        return;
    const double offset = parts_.settings.videoLatencyOffset();
    if (offset > 0)
        player->seek(offset, MediaPlayer::SeekTolerance::Zero);
    player->preroll(1.0, [](bool) {});
    player->playImmediately(1.0);
}

// The deck switched already and stays on screen without a picture; the song is no longer
// counted as playing.
void DeckController::itemFailedToLoad(const MediaItem& item, const QUuid& songID) {
    const QString reason =
        item.errorText().isEmpty() ? QStringLiteral("unknown") : item.errorText();
    parts_.eventLog.appendLog(QStringLiteral("Error: item failed to load – ") + reason, true);
    parts_.setlist.setClipState(songID, ClipState::idle);
}

void DeckController::removeTimeObserver() {
    if (const auto previous = timeObserverPlayer_.lock())
        previous->removeTimeObserver(timeObserverToken_);
    timeObserverPlayer_.reset();
}

void DeckController::moveTimeObserver(ActiveDeck deck, const std::shared_ptr<MediaPlayer>& player) {
    removeTimeObserver();
    timeObserverToken_ = player->addPeriodicTimeObserver(
        timeObserverInterval,
        [this, deck, weakItem = std::weak_ptr<MediaItem>(player->currentItem())](double time) {
            PlaybackState& state = parts_.state;
            if (state.activeDeck() != deck)
                return;
            state.setCurrentTime(time);
            const auto item = weakItem.lock();
            const double length = item ? item->duration() : std::nan("");
            if (!std::isnan(length) && std::abs(length - state.duration()) > durationThreshold)
                state.setDuration(length);
        });
    timeObserverPlayer_ = player;
}
