#pragma once

#include "playback/VideoPlayerModel.h"

// Sets up the playback state that playing and arming leave behind, for tests of the operations
// that must clean it up.
class VideoPlayerModelTestAccess {
public:
    static void setPlaying(VideoPlayerModel& model, const Song& song) {
        model.state().setCurrentSong(song);
        model.state().setIsPlaying(true);
    }
    static void setArmed(VideoPlayerModel& model, const QUuid& songID) {
        model.arming().armedMappingID_ = songID;
    }
    static void setPrerolled(VideoPlayerModel& model, const Song& song, ActiveDeck deck) {
        model.standby().setPrerolledDeck(StandbyDeck::PrerolledDeck{song.id, deck});
        model.fastPath().setSnapshot(
            FastPath::PrerolledSnapshot{song.note, song.id, model.decks().player(deck)});
        model.fastPath().setFired(song.id);
    }
    static void setDeckSong(VideoPlayerModel& model, ActiveDeck deck, const QUuid& songID) {
        model.decks().replaceMapping(deck, songID);
    }
    // The timers, driven by hand in tests with a manual clock.
    static void stopFadeTick(VideoPlayerModel& model) { model.controller().stopFadeTick(); }
    static QTimer& stopFadeTimer(VideoPlayerModel& model) {
        return model.controller().stopFadeTimer_;
    }
    static CancellableTask& pendingCleanupTask(VideoPlayerModel& model) {
        return model.controller().pendingCleanupTask_;
    }
};
