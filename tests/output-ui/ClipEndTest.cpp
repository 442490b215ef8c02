// A performer's notes around the end of a clip that plays once, as on stage: the model's decks
// on the host clock, drawn by the output view, the notes sent from the main thread or, as the MIDI
// and OSC input threads send them, offered to the fast path first.
#include "output-ui/OutputView.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "output/FakeDisplayList.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/SurfacePicture.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

enum class Route {
    mainThread, // the note reaches the model on the main thread alone
    inputThread // the song waits prerolled; the input thread starts it, then posts the note
};

// A show on the output view, cutting from song to song, with no idle image: what ends shows
// black.
struct ClipEndStage {
    ClipEndStage() {
        model.settings().setIsCrossfadeEnabled(false);
        view.resize(160, 90);
        view.show();
    }

    // A clip of the output's size whose song has the note.
    Song addClip(int note, bool isLooping, ClipMaker::Spec spec) {
        const QString path = clips.make(spec.size(160, 90));
        model.editor().addVideoSongs(QUrl::fromLocalFile(path), note, isLooping);
        return model.setlist().songs().last();
    }

    // Hands the note on as the MIDI and OSC input threads do: offered to the fast path on a
    // thread of its own, then posted to the main thread. True when the fast path started a song.
    bool sendFromInputThread(int note) {
        bool isStarted = false;
        std::thread([&] {
            isStarted = model.firePrerolledFastPath(note);
            QMetaObject::invokeMethod(
                &model, [this, note] { model.triggerNote(note); }, Qt::QueuedConnection);
        }).join();
        return isStarted;
    }

    // Waits until the song waits prerolled on the standby deck, for the fast path.
    bool waitForPrerolled(const QUuid& songID) {
        return waitUntil([&] {
            const auto snapshot = model.fastPath().snapshot();
            return snapshot && snapshot->songID == songID &&
                   snapshot->deck == model.state().standbyDeck();
        });
    }

    // The colour at the centre of the output's next picture.
    QColor centre() {
        const QImage picture = nextComposite(view.decks()->surface());
        return picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center());
    }
    bool shows(const QColor& colour) {
        const QColor seen = centre();
        return std::abs(seen.red() - colour.red()) < 40 &&
               std::abs(seen.green() - colour.green()) < 40 &&
               std::abs(seen.blue() - colour.blue()) < 40;
    }

    bool plays(const QUuid& songID) {
        const PlaybackState& state = model.state();
        return state.currentSong() && state.currentSong()->id == songID && state.isPlaying() &&
               !state.isStopping();
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    VideoPlayerModel model{defaults,
                           {&HostClock::shared(), [](const QByteArray&) { return nullptr; },
                            std::make_shared<FakeAudioOutputDeviceList>()}};
    OutputLinks outputLinks;
    OutputWindowManager windowManager{defaults, model, outputLinks,
                                      std::make_unique<FakeDisplayList>()};
    ClipMaker clips;
    OutputView view{model, windowManager, makeMainThreadShared<EffectManager>(defaults), nullptr,
                    OutputWindowManager::renderActivityThreshold};
};

// Red plays once on note 60, blue loops on note 61. Red is triggered, and blue at each offset
// from red's end, from well before it to well after it: blue always takes the output and plays.
void blueAlwaysPlaysAroundRedsEnd(Route route) {
    ClipEndStage stage;
    VideoPlayerModel& model = stage.model;
    const Song red = stage.addClip(60, false, ClipMaker::Spec().seconds(0.8).colour(Qt::red));
    const Song blue = stage.addClip(61, true, ClipMaker::Spec().seconds(10).colour(Qt::blue));
    if (route == Route::inputThread)
        model.arming().armSong(blue.id); // prerolled again after each of red's plays

    for (const double offset : {-0.4, -0.2, -0.1, -0.06, -0.03, 0.0, 0.03, 0.06, 0.1, 0.2, 0.4}) {
        SCOPED_TRACE(testing::Message() << "blue " << offset << " s from red's end");
        model.controller().resetPlayers();
        model.triggerNote(60);
        const auto& redPlayer = model.decks().player(model.state().standbyDeck());
        ASSERT_TRUE(waitUntil([&] { return stage.plays(red.id) && redPlayer->currentTime() > 0; }));
        const double redEnd =
            HostClock::seconds() - redPlayer->currentTime() + redPlayer->currentItem()->duration();
        if (route == Route::inputThread) {
            ASSERT_TRUE(stage.waitForPrerolled(blue.id));
        }

        waitUntil([&] { return HostClock::seconds() >= redEnd + offset; });
        if (route == Route::mainThread)
            model.triggerNote(61);
        else
            EXPECT_TRUE(stage.sendFromInputThread(61));

        EXPECT_TRUE(waitUntil([&] { return stage.plays(blue.id) && stage.shows(Qt::blue); }))
            << "the output shows " << stage.centre().name().toStdString();
    }
}

} // namespace

TEST(ClipEndTest, ANoteFromTheMainThreadAtAnyMomentAroundAClipsEndPlays) {
    blueAlwaysPlaysAroundRedsEnd(Route::mainThread);
}

TEST(ClipEndTest, ANoteFromAnInputThreadAtAnyMomentAroundAClipsEndPlays) {
    blueAlwaysPlaysAroundRedsEnd(Route::inputThread);
}

// A very short clip that waits prerolled, started by the fast path: it may end before the main
// thread takes the note over, and its note may come again meanwhile. Once taken over it ends as
// its mode says: played once it stops and the output goes black; looping it starts again. A note
// that came again plays it again from its start.
TEST(ClipEndTest, AShortClipTheFastPathStartedEndsAsItsModeSaysAlsoBeforeItsTakeOver) {
    struct Case {
        const char* what;
        bool isLooping;
        bool endsBeforeTakeOver;
        int notes; // how many times the note comes before the main thread takes it over
    };
    const Case cases[] = {
        {"once, ended before its take-over", false, true, 1},
        {"looping, ended before its take-over", true, true, 1},
        {"once, ended before its take-over, its note again", false, true, 2},
        {"once, its note again before its take-over", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipEndStage stage;
        VideoPlayerModel& model = stage.model;
        const Song song = stage.addClip(60, c.isLooping, ClipMaker::Spec().seconds(0.3));
        model.arming().armSong(song.id);
        ASSERT_TRUE(stage.waitForPrerolled(song.id));
        const auto& player = model.decks().player(model.state().standbyDeck());
        const auto item = player->currentItem();
        int ends = 0;
        QObject::connect(player.get(), &MediaPlayer::itemDidPlayToEnd,
                         [&](MediaItem* ended) { ends += ended == item.get(); });

        // The input thread starts the clip; the main thread takes the note over only once the
        // clip has ended, or after its note came again.
        std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(60)); }).join();
        if (c.endsBeforeTakeOver) {
            ASSERT_TRUE(waitUntil([&] { return ends == 1; }));
        }
        for (int note = 1; note < c.notes; ++note)
            EXPECT_FALSE(stage.sendFromInputThread(60)) << "a started song starts once";
        model.triggerNote(60);

        if (c.isLooping) {
            EXPECT_TRUE(waitUntil([&] { return ends >= 3; })) << "it does not start again";
            EXPECT_TRUE(stage.plays(song.id));
            continue;
        }
        const QString played = QStringLiteral("Play: ") + song.displayName();
        const auto plays = [&] {
            const QList<LogEntry>& log = model.eventLog().logHistory();
            return std::count_if(log.cbegin(), log.cend(),
                                 [&](const LogEntry& entry) { return entry.message == played; });
        };
        EXPECT_TRUE(waitUntil([&] { return plays() == c.notes && !model.state().isPlaying(); }))
            << "played " << plays() << " times, and plays: " << model.state().isPlaying();
        EXPECT_TRUE(waitUntil([&] { return stage.shows(Qt::black); }))
            << "the output shows " << stage.centre().name().toStdString();
    }
}
