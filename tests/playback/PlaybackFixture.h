#pragma once

#include "VideoPlayerModelTestAccess.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"
#include "triggers/ChoreographyEngine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A model that plays real clips without sound hardware, on a clock the test moves, with the
// effect manager and choreography engine linked as the application links them.
class PlaybackFixture : public ::testing::Test {
protected:
    VideoPlayerModel& model() { return *model_; }

    // A short clip; its song is appended to the setlist with the note and returned.
    Song addClip(int note, const QString& name = {}, ClipMaker::Spec spec = defaultClip()) {
        const QString path = clips.make(spec);
        model().editor().addVideoSongs(QUrl::fromLocalFile(path), note, false);
        if (!name.isEmpty())
            model().editor().renameSong(model().setlist().songs().last().id, name);
        return model().setlist().songs().last();
    }
    // Overwrites the song's file with bytes that are no video.
    static void spoil(const Song& song) {
        QFile file(song.url.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a video");
    }
    static ClipMaker::Spec defaultClip() { return ClipMaker::Spec().seconds(2); }

    void setSong(const Song& song) {
        QList<Song> songs = model().setlist().songs();
        for (Song& entry : songs)
            if (entry.id == song.id)
                entry = song;
        model().setlist().setSongs(songs);
    }
    ClipState state(const QUuid& id) {
        for (const Song& song : model().setlist().songs())
            if (song.id == id)
                return song.state;
        return ClipState::idle;
    }

    // Triggers the note and waits until what it starts has taken the stage, or failed: a video
    // song that is not prerolled opens on the standby deck first.
    bool play(int note) {
        model().triggerNote(note);
        return hasSettled();
    }
    bool playSong(const QUuid& songID) {
        model().controller().triggerSong(songID);
        return hasSettled();
    }
    bool hasSettled() {
        return waitUntil([&] { return !model().controller().incomingSong().opening(); });
    }

    // Waits until the deck's item is ready and its player runs.
    bool waitForPlaying(ActiveDeck deck) {
        const auto& player = model().decks().player(deck);
        return waitUntil([&] {
            return player->currentItem() &&
                   player->currentItem()->status() == MediaItem::Status::ReadyToPlay &&
                   player->rate() > 0;
        });
    }
    bool waitForPrerolled() {
        return waitUntil([&] { return model().fastPath().snapshot().has_value(); });
    }

    QStringList logMessages() {
        QStringList messages;
        for (const LogEntry& entry : model().eventLog().logHistory())
            messages.prepend(entry.message); // oldest first
        return messages;
    }
    bool lastEntryIsError() { return model().eventLog().logHistory().first().isError; }

    // Runs the pending clean-up or outgoing pause as its timer would.
    void runPendingTask() { VideoPlayerModelTestAccess::pendingCleanupTask(model()).runNow(); }
    int pendingTaskDelayMs() {
        return VideoPlayerModelTestAccess::pendingCleanupTask(model()).intervalMilliseconds();
    }
    bool isTaskPending() {
        return VideoPlayerModelTestAccess::pendingCleanupTask(model()).isPending();
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("settings/defaults.json"))};
    ManualClock clock;
    std::shared_ptr<FakeAudioOutputDeviceList> devices =
        std::make_shared<FakeAudioOutputDeviceList>();
    ClipMaker clips;
    EffectManager effects{defaults};
    std::shared_ptr<ChoreographyEngine> choreography = std::make_shared<ChoreographyEngine>();
    // The managers the model works with; a test may name more.
    PlaybackLinks links{.effectManager = &effects, .choreographyEngine = choreography};

private:
    std::unique_ptr<VideoPlayerModel> model_ = std::make_unique<VideoPlayerModel>(
        defaults,
        VideoPlayerModel::Platform{&clock, [](const QByteArray&) { return nullptr; }, devices},
        VideoPlayerModel::Shared{.links = &links});
};
