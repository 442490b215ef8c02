// The road from a note to the stage: two clips of different colours played on the model's decks
// and drawn by the output view, on a clock the test moves.
#include "ColourClipShow.h"
#include "output/OutputView.h"
#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "render/PlayerStackView.h"

#include <QFile>

#include <thread>

TEST(StagePlaybackTest, ANoteCrossfadesFromClipToClipAndAStopFadesToTheIdleImage) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    ManualClock& clock = show.clock;
    QImage idle(16, 9, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    model.stage().setFallbackImage(idle);

    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();

    ASSERT_TRUE(show.crossfadesFromRedToBlue(surface));

    std::vector<int> seen;
    model.stopPlayback();
    clock.time = clock.time + model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));
    ASSERT_TRUE(waitUntil([&] {
        seen = compositeCentre(surface);
        return seen[1] > 200 && seen[0] < 40 && seen[2] < 40;
    })) << "the idle image: "
        << seen[0] << "," << seen[1] << "," << seen[2];
}

// The deck that takes a song whose file cannot play keeps nothing of the song it played before.
TEST(StagePlaybackTest, AfterAStopASongThatFailsToLoadLeavesTheOutputBlack) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    const QString broken = show.clips.path(QStringLiteral("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    model.editor().addVideoSongs(QUrl::fromLocalFile(broken), 62, false);
    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();

    std::vector<int> seen;
    for (const int note : {60, 61}) { // red on deck B, then blue on deck A
        model.triggerNote(note);
        ASSERT_TRUE(waitUntil([&] {
            seen = compositeCentre(surface);
            return std::max(seen[0], seen[2]) > 200;
        })) << note;
    }
    model.stopPlayback();
    show.clock.time += model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));

    model.triggerNote(62); // on deck B, which showed red
    const auto& item = model.decks().player(ActiveDeck::B)->currentItem();
    ASSERT_TRUE(waitUntil([&] { return item->status() == MediaItem::Status::Failed; }));
    for (int look = 0; look < 5; ++look) {
        seen = compositeCentre(surface);
        EXPECT_EQ(seen, (std::vector<int>{0, 0, 0})) << seen[0] << "," << seen[1] << "," << seen[2];
        waitUntil([] { return false; }, 50);
    }
}

// The fast path's note reaches the screen on the render thread alone: the armed clip is on the
// output before the main thread has heard of the note, and stays there once it takes it over.
TEST(StagePlaybackTest, TheFastPathPutsTheArmedClipOnScreenBeforeTheMainThreadTakesTheNote) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();
    const auto isRed = [](const std::vector<int>& rgb) { return rgb[0] > 200 && rgb[2] < 40; };
    const auto isBlue = [](const std::vector<int>& rgb) { return rgb[2] > 200 && rgb[0] < 40; };

    model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(surface)); }));
    model.arming().armSong(model.setlist().songs().at(1).id);
    ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
    const ActiveDeck redDeck = model.state().activeDeck();

    std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
    EXPECT_TRUE(waitUntil([&] { return isBlue(compositeCentre(surface)); }));
    EXPECT_EQ(model.state().activeDeck(), redDeck); // the main thread has not taken it over

    model.triggerNote(61);
    EXPECT_NE(model.state().activeDeck(), redDeck);
    for (int picture = 0; picture < 5; ++picture)
        EXPECT_TRUE(isBlue(compositeCentre(surface))) << "picture " << picture;
}
