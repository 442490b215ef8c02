// Starting songs: the trigger by note, the video or generator play on the standby deck with its
// item handlers, and the switch-over of the decks with cut or crossfade.
#include "playback/DeckController.h"

#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "platform/media/MediaFile.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Arming.h"
#include "playback/AudioOutput.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/GeneratorSources.h"
#include "playback/PlaybackClock.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "playback/Setlist.h"
#include "playback/StageState.h"
#include "playback/StandbyDeck.h"
#include "playback/VideoAccess.h"
#include "render/CameraOverlayEffect.h"
#include "render/EffectManager.h"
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

// The event log's line for a song that cannot play, named as what it plays, with the first line
// of the reason.
QString cannotPlayMessage(const Song& song, const QString& reason, bool drawsShader = true) {
    return QStringLiteral("ERROR: Cannot play %1 – %2")
        .arg(song.playedName(drawsShader), reason.section(QLatin1Char('\n'), 0, 0));
}

// The event log's line for a song whose URL names no regular local file: something that is
// there (a folder, a named pipe) is named for what it is, in the player's words; anything else
// is missing.
QString notAFileMessage(const Song& song) {
    const QString path = song.url.isLocalFile() ? song.url.toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStringLiteral("ERROR: File missing: ") + song.playedName();
    return cannotPlayMessage(song, MediaFile::fileProblem(path));
}

} // namespace

DeckController::DeckController(Parts parts, QObject* parent)
    : QObject(parent), parts_(parts),
      incoming_(parts.decks, parts.setlist, parts.access,
                [this](const QUuid& songID) { return restingState(songID); }) {
    stopFadeTimer_.setTimerType(Qt::PreciseTimer);
    stopFadeTimer_.setInterval(stopFadeTickMs);
    connect(&stopFadeTimer_, &QTimer::timeout, this, &DeckController::stopFadeTick);
    connect(&incoming_, &IncomingSong::ready, this, &DeckController::playIncomingSong);
    connect(&incoming_, &IncomingSong::failed, this, &DeckController::incomingSongFailed);
}

// The stopped song is not shown again: its fade ends at once, and whatever the note starts comes
// in from the idle image or black.
void DeckController::abortStopFade(int note) {
    if (!parts_.state.isStopping())
        return;
    parts_.eventLog.appendLog(
        QStringLiteral("Abort stop fade -- restarting via note %1").arg(note));
    cancelPendingStop();
    resetDecks();
    parts_.state.setMasterOpacity(0.0);
    parts_.state.setLogoOpacity(1.0);
}

void DeckController::triggerNote(int note) {
    abortStopFade(note);
    const QList<Song>& songs = parts_.setlist.songs();
    const auto found = std::find_if(songs.cbegin(), songs.cend(),
                                    [note](const Song& song) { return song.note == note; });
    if (found == songs.cend())
        parts_.eventLog.appendLog(QStringLiteral("Note %1 not mapped").arg(note), true);
    else
        playSong(Song(*found));
    settleFastStart(note);
}

// The fast path started the armed song for this note and the play did not take it over: the note
// played another song (two songs share it), or nothing. The switch of decks it made is settled,
// so the stage shows what the model says, and the armed song, whose player ran, is prerolled
// afresh.
void DeckController::settleFastStart(int note) {
    const auto snapshot = parts_.fastPath.snapshot();
    if (!parts_.fastPath.fired() || !snapshot || snapshot->note != note)
        return;
    parts_.standby.clearStandbyPreroll();
    parts_.arming.prerollArmedSong();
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

ClipState DeckController::restingState(const QUuid& songID) const {
    if (parts_.state.isPlayingSong(songID))
        return ClipState::playing;
    return songID == parts_.arming.armedMappingID() ? ClipState::armed : ClipState::idle;
}

void DeckController::setOutgoingClipState(const Song& song) {
    const auto& current = parts_.state.currentSong();
    if (current && current->id != song.id)
        parts_.setlist.setClipState(current->id, current->id == parts_.arming.armedMappingID()
                                                     ? ClipState::armed
                                                     : ClipState::idle);
}

void DeckController::playVideoSong(const Song& requested) {
    // The song opens already (its note came again): it comes in once it has its pictures.
    if (incoming_.opening() && incoming_.opening()->song.id == requested.id)
        return;
    const ActiveDeck target = parts_.state.standbyDeck();
    // The fast path started the prerolled song and the screen shows it already: it plays
    // whatever its file has become since it was armed (its item is open), so that the model says
    // what the screen shows; the problem is told all the same.
    const auto firedSwitch = parts_.fastPath.firedSwitch(requested.id);
    const auto prerolled = parts_.standby.prerolledDeck();
    const bool isOnScreen =
        firedSwitch && prerolled && prerolled->songID == requested.id && prerolled->deck == target;
    // Otherwise a song that cannot play leaves the running one as it is: checked before anything
    // stops.
    const bool isFile = isExistingLocalFile(requested.url);
    if (!isFile)
        parts_.eventLog.appendLog(notAFileMessage(requested), true);
    const qint64 holdsBefore = parts_.access.accessHoldCount(requested.id);
    const auto accessURL =
        isFile ? parts_.access.resolvePlaybackURL(requested) : std::optional<QUrl>();
    if (!accessURL && !isOnScreen)
        return; // refused; the event log says so
    const bool holdsAccess = parts_.access.accessHoldCount(requested.id) > holdsBefore;

    // A newer trigger replaces the song still opening; the standby records are used up by every
    // video play, whether they matched or not.
    incoming_.giveUp();
    if (parts_.standby.takePreroll(requested.id, target)) {
        startVideoOnDeck(requested, target, firedSwitch);
        return;
    }
    const auto& assets = parts_.arming.preloadedAssets();
    const auto preloaded = assets.constFind(requested.id);
    const QString path = preloaded != assets.cend() ? preloaded->path : accessURL->toLocalFile();
    incoming_.open({requested, target, holdsAccess}, path, newItemForwardBuffer);
    updateStandbyDeckUse();
}

void DeckController::playIncomingSong() {
    const IncomingSong::Opening opening = incoming_.take();
    startVideoOnDeck(opening.song, opening.deck, std::nullopt);
}

// The song on screen goes on as it was; the armed song, whose preroll the opening took, is
// prerolled again.
void DeckController::incomingSongFailed(const QString& reason) {
    parts_.eventLog.appendLog(QStringLiteral("Error: item failed to load – ") +
                                  (reason.isEmpty() ? QStringLiteral("unknown") : reason),
                              true);
    updateStandbyDeckUse();
    parts_.arming.prerollArmedSong();
}

void DeckController::startVideoOnDeck(const Song& requested, ActiveDeck target,
                                      const std::optional<FastDeckSwitch::Switch>& firedSwitch) {
    const bool crossfades = showsSong();
    const Song song = beginPlay(requested);
    setOutgoingClipState(song);
    parts_.state.setCurrentSong(song);
    const std::shared_ptr<MediaPlayer>& newPlayer = parts_.decks.player(target);
    const std::shared_ptr<MediaPlayer> outgoingPlayer =
        parts_.decks.player(Decks::otherDeck(target));
    const auto item = newPlayer->currentItem();
    qCInfo(Log::playback()).noquote()
        << QStringLiteral("playSong '%1' note=%2 songURL=%3 accessURL=%4")
               .arg(song.loggedName())
               .arg(song.note)
               .arg(urlPath(song.url), item ? item->path() : QString());
    parts_.decks.showVideo(target);
    setDeckMapping(target, song.id);

    parts_.audio.applyPlayerVolume(*newPlayer);
    newPlayer->setAutomaticallyWaitsToMinimizeStalling(false);
    const double offset = parts_.settings.videoLatencyOffset();
    if (offset > 0)
        newPlayer->seek(offset, MediaPlayer::SeekTolerance::Zero);
    else if (!firedSwitch && newPlayer->currentTime() > 0)
        newPlayer->seek(0, MediaPlayer::SeekTolerance::Zero); // a song always starts at its start
    // The MIDI input thread may have started it already; it is started only when it stands, and
    // not at its end.
    if (newPlayer->rate() == 0 && !newPlayer->reachedEnd())
        newPlayer->playImmediately(1.0);
    if (!parts_.audio.isMuted() && item)
        item->setAudioEnabled(true);

    switchOver(song, target);
    moveTimeObserver(target, newPlayer);
    parts_.eventLog.appendLog(QStringLiteral("Play: ") + song.playedName());
    crossfadeTo(target, crossfades, outgoingPlayer, firedSwitch);
    observeItemEnd(item, song, newPlayer);
    finishPlay(song);
    // A short clip that the fast path started may have reached its end before this take-over,
    // while nobody listened for it: that end is taken now.
    if (const std::optional<QString> end = newPlayer->reachedEnd())
        endItem(song, *newPlayer, *end);
}

// The song plays once the ISF library has compiled its shader, as it stands in the setlist then;
// a later play or a stop drops the wait.
void DeckController::awaitShader(const Song& song, const QString& file) {
    disconnect(shaderWait_);
    shaderWait_ = parts_.generatorSources.whenShaderFinished(file, this, [this, songID = song.id] {
        if (const Song* song = parts_.setlist.song(songID))
            playGeneratorSong(Song(*song));
    });
}

void DeckController::playGeneratorSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before anything stops. The
    // event log says why; a song whose ISF shader is compiled first plays once it is done.
    GeneratorSources::Made made =
        parts_.generatorSources.makeSource(requested, parts_.state.clock());
    if (!made.awaitedShader.isEmpty())
        awaitShader(requested, made.awaitedShader);
    if (made.problem)
        parts_.eventLog.appendLog(cannotPlayMessage(requested, *made.problem, made.drawsShader),
                                  true);
    if (!made.source)
        return;
    incoming_.giveUp();
    const bool crossfades = showsSong();
    const Song song = beginPlay(requested);
    setOutgoingClipState(song);
    parts_.state.setCurrentSong(song);
    const ActiveDeck outgoing = parts_.state.activeDeck();
    const std::shared_ptr<MediaPlayer> outgoingPlayer = parts_.decks.player(outgoing);
    const ActiveDeck target = Decks::otherDeck(outgoing);
    // The generator takes the deck's picture; the clip that may still run there (fading out
    // when the play came, or prerolled) is not heard under it either, and no longer waits there.
    parts_.standby.takePreroll(song.id, target);
    parts_.decks.player(target)->pause();
    parts_.decks.setTextureSource(target, std::move(made.source));
    parts_.playbackClock.markGeneratorStart();
    // The outgoing video's time and length are not the generator's: its time now counts from
    // here (the playback clock publishes it) and it has no length.
    removeTimeObserver();
    parts_.state.setCurrentTime(0);
    parts_.state.setDuration(0);
    switchOver(song, target);
    parts_.eventLog.appendLog(
        QStringLiteral("Play: %1 (Generator)").arg(song.playedName(made.drawsShader)));
    crossfadeTo(target, crossfades, outgoingPlayer);
    finishPlay(song);
}

void DeckController::switchOver(const Song& song, ActiveDeck target) {
    parts_.state.setIsPlaying(true);
    parts_.state.setMasterOpacity(1.0);
    parts_.state.setLogoOpacity(0.0);
    parts_.setlist.setClipState(song.id, ClipState::playing);
    parts_.state.setActiveDeck(target);
    parts_.stage.setHasPlayedAtLeastOnce(true);
    parts_.fastPath.refreshFastPathNotes();
}

bool DeckController::showsSong() const {
    return parts_.state.isPlaying() && !parts_.state.isStopping();
}

// Over a song on screen the decks crossfade when crossfade is on; otherwise the new song cuts
// in. A song the fast path started keeps the switch the render threads already draw, from the
// moment it was fired. The outgoing deck is paused once the fade is over, and only then may the
// standby preroll take it.
void DeckController::crossfadeTo(ActiveDeck target, bool crossfades,
                                 const std::shared_ptr<MediaPlayer>& outgoingPlayer,
                                 const std::optional<FastDeckSwitch::Switch>& firedSwitch) {
    const double length = firedSwitch ? firedSwitch->duration
                          : parts_.settings.isCrossfadeEnabled() && crossfades
                              ? parts_.settings.crossfadeDuration() / 1000.0
                              : 0.0;
    const bool isA = target == ActiveDeck::A;
    parts_.state.setDeckOpacities(isA ? 1.0 : 0.0, isA ? 0.0 : 1.0, length,
                                  firedSwitch ? std::optional(firedSwitch->startTime)
                                              : std::nullopt);
    isOutgoingFading_ = true;
    updateStandbyDeckUse();
    pendingCleanupTask_.schedule(length + settleTime,
                                 [this, outgoing = std::weak_ptr<MediaPlayer>(outgoingPlayer)] {
                                     if (const auto player = outgoing.lock())
                                         player->pause();
                                     isOutgoingFading_ = false;
                                     updateStandbyDeckUse();
                                 });
}

void DeckController::updateStandbyDeckUse() {
    parts_.standby.setIsDeckInUse(isOutgoingFading_ || incoming_.opening().has_value());
}

// After the switch-over: the choreography runs, or the saved effects come back; then the clock
// starts, the next song is armed and the armed one prerolled again.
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
    // The play took the standby deck from the armed song (or will, once the outgoing picture has
    // faded there): it waits prerolled there again, so that its note starts it at once.
    parts_.arming.prerollArmedSong();
}

void DeckController::stopChoreography() {
    if (parts_.links.choreographyEngine)
        parts_.links.choreographyEngine->stopChoreography();
    if (parts_.links.overlayManager)
        parts_.links.overlayManager->setKeepCameraAlive(false);
}

void DeckController::keepCameraForChoreography(const Choreography& choreography) {
    OverlayManager* overlays = parts_.links.overlayManager.get();
    const bool usesCamera =
        std::any_of(choreography.events.cbegin(), choreography.events.cend(),
                    [](const ChoreographyEvent& event) {
                        return event.effectID == QLatin1StringView(CameraOverlayEffect::effectID);
                    });
    if (!overlays || !usesCamera)
        return;
    overlays->startCamera();
    overlays->setKeepCameraAlive(true);
}

void DeckController::setDeckMapping(ActiveDeck deck, const QUuid& songID) {
    if (const auto previous = parts_.decks.replaceMapping(deck, songID))
        parts_.access.releaseSongAccess(*previous);
}

void DeckController::removeTimeObserver() {
    if (const auto previous = timeObserverPlayer_.lock())
        previous->removeTimeObserver(timeObserverToken_);
    timeObserverPlayer_.reset();
}

// Once a play: a looping song whose file breaks would say it at every start again.
void DeckController::tellItemProblem(const Song& song, const QString& reason) {
    if (!std::exchange(hasToldItemProblem_, true))
        parts_.eventLog.appendLog(cannotPlayMessage(song, reason), true);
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
