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
