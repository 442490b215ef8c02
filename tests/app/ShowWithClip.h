#pragma once

#include "app/CorvanelApp.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VideoPlayerModel.h"
#include "support/ClipMaker.h"

#include <QTest>

#include <gtest/gtest.h>

// The whole application with its main window up and wired, and a looping clip in the setlist.
struct ShowWithClip {
    static constexpr int clipNote = 64;

    ClipMaker clips;
    CorvanelApp app;
    Song song;

    ShowWithClip() {
        app.showMainWindow();
        QTRY_VERIFY(app.hasRunWiring());
        model().editor().addVideoSongs(
            QUrl::fromLocalFile(clips.make(ClipMaker::Spec().seconds(2))), clipNote, true);
        song = model().setlist().songs().last();
    }

    VideoPlayerModel& model() { return app.videoModel(); }

    // Plays the clip and waits until its picture runs.
    bool play() {
        model().triggerNote(clipNote);
        return QTest::qWaitFor(
            [&] {
                return model().state().isPlaying() &&
                       model().decks().player(model().state().activeDeck())->rate() > 0;
            },
            10000);
    }
};
