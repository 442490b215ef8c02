// Arming: one song at a time is made ready to start at once; a video is checked in the
// background and prerolled on the standby deck, a generator is only marked.
#include "playback/VideoPlayerModel.h"

#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "platform/media/PlayableProbe.h"

void VideoPlayerModel::armSong(const QUuid& songID) {
    const Song* found = findSong(songID);
    if (!found)
        return;
    const Song song = *found;
    if (armedMappingID_ && *armedMappingID_ != songID)
        disarmSong(*armedMappingID_);
    armedMappingID_ = songID;
    // A started song that the main thread never took over is forgotten by a new arm.
    clearFastPathFired();

    const bool isPlaying = isPlayingSong(songID);
    if (song.isGeneratorSong()) {
        if (!isPlaying)
            setClipState(songID, ClipState::armed);
        appendLog(QStringLiteral("Armed: ") + song.displayName());
        return;
    }
    if (!isPlaying) {
        if (const auto asset = preloadedAssets_.constFind(songID);
            asset != preloadedAssets_.cend()) {
            setClipState(songID, ClipState::armed);
            appendLog(QStringLiteral("Armed: ") + song.displayName());
            if (!prerolledDeck_ || prerolledDeck_->songID != songID)
                prerollStandbyDeck(song, *asset);
            return;
        }
        setClipState(songID, ClipState::loading);
    }

    const qint64 holdsBefore = accessHoldCountByID_.value(songID);
    const auto playbackURL = resolvePlaybackURL(song);
    if (!playbackURL) {
        setClipState(songID, isPlaying ? ClipState::playing : ClipState::idle);
        armedMappingID_.reset();
        return;
    }
    if (accessHoldCountByID_.value(songID) > holdsBefore)
        armAccessHolds_[songID] += 1;
    qCInfo(Log::playback()).noquote()
        << QStringLiteral("arm '%1' note=%2 songURL=%3 playbackURL=%4")
               .arg(song.name)
               .arg(song.note)
               .arg(urlPath(song.url), urlPath(*playbackURL));
    const PreloadedAsset asset{playbackURL->toLocalFile()};
    PlayableProbe::load(asset.path, this, [this, song, asset](const PlayableProbe::Result& result) {
        finishArmLoad(song, asset, result.isPlayable);
    });
}

void VideoPlayerModel::finishArmLoad(const Song& song, const PreloadedAsset& asset,
                                     bool isPlayable) {
    if (armedMappingID_ != song.id) {
        // Disarmed, or another song armed, while it loaded: only its access goes back.
        releaseArmAccess(song.id);
        return;
    }
    if (!isPlayable) {
        appendLog(QStringLiteral("Error loading ") + song.displayName(), true);
        disarmSong(song.id);
        return;
    }
    preloadedAssets_.insert(song.id, asset);
    if (!isPlayingSong(song.id))
        setClipState(song.id, ClipState::armed);
    appendLog(QStringLiteral("Armed: ") + song.displayName());
    prerollStandbyDeck(song, asset);
}

void VideoPlayerModel::disarmSong(const QUuid& songID) {
    if (armedMappingID_ != songID)
        return;
    armedMappingID_.reset();
    if (prerolledDeck_ && prerolledDeck_->songID == songID)
        clearStandbyPreroll();
    else
        stopPrerollObservation();
    clearFastPathFired();
    if (!currentSong_ || currentSong_->id != songID)
        preloadedAssets_.remove(songID);
    releaseArmAccess(songID);
    setClipState(songID, isPlayingSong(songID) ? ClipState::playing : ClipState::idle);
}

// Gives back the holds that arming took for the song, and no other: the hold of a deck that
// plays the song stays.
void VideoPlayerModel::releaseArmAccess(const QUuid& songID) {
    for (int holds = armAccessHolds_.take(songID); holds > 0; --holds)
        releaseSongAccess(songID);
}

void VideoPlayerModel::toggleArm(const QUuid& songID) {
    if (armedMappingID_ == songID)
        disarmSong(songID);
    else
        armSong(songID);
}

void VideoPlayerModel::armNextAfter(const QUuid& songID) {
    if (!autoArmNext_ || songs_.isEmpty())
        return;
    const auto found = std::find_if(songs_.cbegin(), songs_.cend(),
                                    [&](const Song& song) { return song.id == songID; });
    const qsizetype next = found == songs_.cend() ? 0 : (found - songs_.cbegin()) + 1;
    if (next >= songs_.size())
        return;
    const QUuid nextID = songs_.at(next).id;
    if (armedMappingID_ != nextID)
        armSong(nextID);
}
