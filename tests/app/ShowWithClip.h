#pragma once

#include "app/CorvanelApp.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VideoPlayerModel.h"
#include "support/ClipMaker.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The whole application over a settings store of its own, with its main window up and wired, and
// a looping clip in the setlist.
struct ShowWithClip {
    static constexpr int clipNote = 64;
    using Settings = std::function<void(UserDefaults&)>;

    ClipMaker clips;
    TemporaryDefaults settings;
    CorvanelApp app;
    Song song;

    // The settings are written into the store before the application starts.
    explicit ShowWithClip(const Settings& startingSettings = {})
        : app(stored(settings.store, startingSettings)) {
        app.showMainWindow();
        EXPECT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }))
            << "the main window never wired the managers";
        model().editor().addVideoSongs(
            QUrl::fromLocalFile(clips.make(ClipMaker::Spec().seconds(2))), clipNote, true);
        song = model().setlist().songs().last();
    }

    VideoPlayerModel& model() { return app.videoModel(); }

    // From now on the model's file dialogs (the project's panels) answer from the test's script.
    ScriptedFileDialogs* scriptFileDialogs() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        ScriptedFileDialogs* dialogs = scripted.get();
        model().setFileDialogs(std::move(scripted));
        return dialogs;
    }

    static UserDefaults& stored(UserDefaults& store, const Settings& startingSettings) {
        if (startingSettings)
            startingSettings(store);
        return store;
    }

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
