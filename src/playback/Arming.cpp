/*
 * Keeps at most one song armed, ready to start from the standby deck. armSong() settles which file
 * plays and has it probed; the result comes back in finishArmLoad(), which starts the preroll.
 * Failures of either step end in disarmSong() if the song is still armed. The armed id is the
 * shared truth that tells a late result from a current one, while the preloaded assets spare a
 * second probe and the hold counts record what arming must give back.
 */
#include "playback/Arming.h"

#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "platform/media/PlayableProbe.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/OptimizedCopies.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "playback/Setlist.h"
#include "playback/StandbyDeck.h"
#include "playback/VideoAccess.h"

Arming::Arming(Setlist& setlist, VideoAccess& access, const OptimizedCopies& copies,
               const PlaybackState& state, StandbyDeck& standby, FastPath& fastPath,
               const PlaybackSettings& settings, EventLog& eventLog, QObject* parent)
    : QObject(parent), setlist_(setlist), access_(access), copies_(copies), state_(state),
      standby_(standby), fastPath_(fastPath), settings_(settings), eventLog_(eventLog) {
    connect(&standby_, &StandbyDeck::prerollFailed, this, &Arming::prerollFailed);
}

void Arming::armSong(const QUuid& songID) {
    const Song* found = setlist_.song(songID);
    if (!found)
        return;
    // Copied because the calls below change the setlist, and the probe's callback still needs the
    // song after this method has returned.
    const Song song = *found;
    // This must come before the new id is set, since disarmSong() ignores a song that is not the
    // armed one.
    if (armedMappingID_ && *armedMappingID_ != songID)
        disarmSong(*armedMappingID_);
    setArmedMappingID(songID);
    // A started song that the main thread never took over is forgotten by a new arm.
    fastPath_.clearFired();

    const bool isPlaying = state_.isPlayingSong(songID);
    // A generator song is armed at once, without resolving, probing or prerolling a file.
    if (song.isGeneratorSong()) {
        if (!isPlaying)
            setlist_.setClipState(songID, ClipState::armed);
        eventLog_.appendLog(QStringLiteral("Armed: ") + song.displayName());
        return;
    }
    if (!isPlaying) {
        // A file that passed the probe earlier goes straight to armed and takes no further access
        // hold. The deck is left alone if it already holds this song.
        if (const auto asset = preloadedAssets_.constFind(songID);
            asset != preloadedAssets_.cend()) {
            setlist_.setClipState(songID, ClipState::armed);
            eventLog_.appendLog(QStringLiteral("Armed: ") + song.displayName());
            const auto prerolled = standby_.prerolledDeck();
            if (!prerolled || prerolled->songID != songID)
                standby_.prerollStandbyDeck(song, asset->path);
            return;
        }
        setlist_.setClipState(songID, ClipState::loading);
    }

    // The song's optimised copy plays in place of its file when there is one.
    const qint64 holdsBefore = access_.accessHoldCount(songID);
    const auto copy = copies_.existingOptimizedPath(song.url.toLocalFile());
    const auto playbackURL =
        copy ? std::optional<QUrl>(QUrl::fromLocalFile(*copy)) : access_.resolvePlaybackURL(song);
    // With nothing to play, the arm announced above is taken back.
    if (!playbackURL) {
        setlist_.setClipState(songID, isPlaying ? ClipState::playing : ClipState::idle);
        setArmedMappingID(std::nullopt);
        return;
    }
    // Only a hold gained by this arm is recorded. If a deck held one before and the count is now
    // two, one belongs to arming; if the count did not rise, there is nothing to give back later.
    if (access_.accessHoldCount(songID) > holdsBefore)
        armAccessHolds_[songID] += 1;
    qCInfo(Log::playback()).noquote()
        << QStringLiteral("arm '%1' note=%2 songURL=%3 playbackURL=%4")
               .arg(song.loggedName())
               .arg(song.note)
               .arg(urlPath(song.url), urlPath(*playbackURL));
    const PreloadedAsset asset{playbackURL->toLocalFile()};
    // Song and asset are captured by value, and the armed song may have changed by the time the
    // result arrives.
    PlayableProbe::load(asset.path, this, [this, song, asset](const PlayableProbe::Result& result) {
        finishArmLoad(song, asset, result.isPlayable);
    });
}

void Arming::finishArmLoad(const Song& song, const PreloadedAsset& asset, bool isPlayable) {
    if (armedMappingID_ != song.id) {
        // Disarmed, or another song armed, while it loaded: only its access goes back.
        releaseArmAccess(song.id);
        return;
    }
    if (!isPlayable) {
        eventLog_.appendLog(QStringLiteral("Error loading ") + song.displayName(), true);
        disarmSong(song.id);
        return;
    }
    // Stored only after the probe succeeded, so the short path in armSong() and prerollArmedSong()
    // never use an unchecked file.
    preloadedAssets_.insert(song.id, asset);
    if (!state_.isPlayingSong(song.id))
        setlist_.setClipState(song.id, ClipState::armed);
    eventLog_.appendLog(QStringLiteral("Armed: ") + song.displayName());
    standby_.prerollStandbyDeck(song, asset.path);
}

void Arming::prerollFailed(const Song& song, const QString& reason) {
    eventLog_.appendLog(QStringLiteral("Preroll failed: ") +
                            (reason.isEmpty() ? QStringLiteral("unknown") : reason),
                        true);
    // A failure reported for a song that is no longer armed only resets that song's clip state and
    // leaves the present arm untouched.
    if (armedMappingID_ == song.id)
        disarmSong(song.id);
    else
        setlist_.setClipState(song.id,
                              state_.isPlayingSong(song.id) ? ClipState::playing : ClipState::idle);
}

// The id is taken by value because callers pass the content of armedMappingID_, which is emptied
// here before the id is last used.
void Arming::disarmSong(QUuid songID) {
    if (armedMappingID_ != songID)
        return;
    setArmedMappingID(std::nullopt);
    // The standby deck is cleared only when it holds this song; otherwise just the observation of
    // a preroll ends.
    const auto prerolled = standby_.prerolledDeck();
    if (prerolled && prerolled->songID == songID)
        standby_.clearStandbyPreroll();
    else
        standby_.stopPrerollObservation();
    fastPath_.clearFired();
    // The current song keeps its asset, so arming it again when it is not playing needs no new
    // probe.
    const auto& current = state_.currentSong();
    if (!current || current->id != songID)
        preloadedAssets_.remove(songID);
    releaseArmAccess(songID);
    setlist_.setClipState(songID,
                          state_.isPlayingSong(songID) ? ClipState::playing : ClipState::idle);
}

void Arming::setArmedMappingID(std::optional<QUuid> songID) {
    armedMappingID_ = songID;
    Q_EMIT armedMappingIDChanged();
}

// The hold of a deck that plays the song stays.
void Arming::releaseArmAccess(const QUuid& songID) {
    // Taking the count removes it, and a missing entry gives zero, so a second call releases
    // nothing.
    for (int holds = armAccessHolds_.take(songID); holds > 0; --holds)
        access_.releaseSongAccess(songID);
}

void Arming::toggleArm(const QUuid& songID) {
    if (armedMappingID_ == songID)
        disarmSong(songID);
    else
        armSong(songID);
}

void Arming::armNextAfter(const QUuid& songID) {
    const QList<Song>& songs = setlist_.songs();
    if (!settings_.autoArmNext() || songs.isEmpty())
        return;
    const auto index = setlist_.indexOf(songID);
    // A song not in the setlist leads to the first one. There is no wrapping: after index 2 of
    // three songs, next is 3 and nothing is armed.
    const qsizetype next = index ? *index + 1 : 0;
    if (next >= songs.size())
        return;
    const QUuid nextID = songs.at(next).id;
    if (armedMappingID_ != nextID)
        armSong(nextID);
}

void Arming::prerollArmedSong() {
    if (!armedMappingID_ || state_.isPlayingSong(*armedMappingID_))
        return;
    const Song* song = setlist_.song(*armedMappingID_);
    // A song still loading has no asset yet and is skipped here; finishArmLoad() prerolls it once
    // the probe is done. Generator songs have none either.
    const auto asset = preloadedAssets_.constFind(*armedMappingID_);
    const auto prerolled = standby_.prerolledDeck();
    if (!song || asset == preloadedAssets_.cend() || (prerolled && prerolled->songID == song->id))
        return;
    standby_.prerollStandbyDeck(*song, asset->path);
}

void Arming::forgetAll() {
    // Disarming goes first because it needs the hold counts to return the song's access; clearing
    // them earlier would leave those holds taken.
    if (armedMappingID_)
        disarmSong(*armedMappingID_);
    standby_.clearStandbyPreroll();
    preloadedAssets_.clear();
    armAccessHolds_.clear();
}
