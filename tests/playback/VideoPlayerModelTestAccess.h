#pragma once

#include "playback/VideoPlayerModel.h"

// Sets up the playback state that playing and arming leave behind, for tests of the operations
// that must clean it up.
class VideoPlayerModelTestAccess {
public:
    static void setPlaying(VideoPlayerModel& model, const Song& song) {
        model.currentSong_ = song;
        model.isPlaying_ = true;
    }
    static void setArmed(VideoPlayerModel& model, const QUuid& songID) {
        model.armedMappingID_ = songID;
    }
    static void setPrerolled(VideoPlayerModel& model, const Song& song, ActiveDeck deck) {
        model.setPrerolledDeck(VideoPlayerModel::PrerolledDeck{song.id, deck});
        std::lock_guard snapshotLock(model.fastPathSnapshotMutex_);
        model.fastPathSnapshot_ = {song.note, song.id, model.player(deck)};
        std::lock_guard firedLock(model.fastPathFiredMutex_);
        model.fastPathFired_ = song.id;
    }
    static std::optional<QUuid> fastPathFired(VideoPlayerModel& model) {
        std::lock_guard lock(model.fastPathFiredMutex_);
        return model.fastPathFired_;
    }
    static void setDeckSong(VideoPlayerModel& model, ActiveDeck deck, const QUuid& songID) {
        (deck == ActiveDeck::A ? model.deckA_MappingID_ : model.deckB_MappingID_) = songID;
    }
    // The timers, driven by hand in tests with a manual clock.
    static void stopFadeTick(VideoPlayerModel& model) { model.stopFadeTick(); }
    static QTimer& stopFadeTimer(VideoPlayerModel& model) { return model.stopFadeTimer_; }
    static CancellableTask& pendingCleanupTask(VideoPlayerModel& model) {
        return model.pendingCleanupTask_;
    }
    static void setTextureSource(VideoPlayerModel& model, ActiveDeck deck,
                                 std::shared_ptr<TextureSource> source) {
        model.textureSourceField(deck) = std::move(source);
    }
};
