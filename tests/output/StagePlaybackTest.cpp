// The road from a note to the stage: two clips of different colours played on the model's decks
// and drawn by the output view, on a clock the test moves.
#include "FakeDisplayList.h"
#include "output/OutputView.h"
#include "output/OutputWindowManager.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Decks.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "render/PlayerStackView.h"
#include "render/PlayerSurface.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/ManualClock.h"
#include "support/OffscreenTarget.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PictureMeasure::rgb;

std::vector<int> centre(PlayerSurface& surface) {
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    EXPECT_TRUE(waitUntil([&] { return !picture.isNull(); }));
    return picture.isNull() ? std::vector<int>{0, 0, 0} : rgb(picture, 80, 45);
}

// A model without sound hardware on a clock the test moves, and its output view on screen.
struct Stage {
    Stage() {
        view.resize(160, 90);
        view.show();
    }
    // Appends a song of a 10 s clip of one colour on the note.
    void addClip(int note, QColor colour) {
        const QString path = clips.make(ClipMaker::Spec().size(160, 90).seconds(10).colour(colour));
        model.editor().addVideoSongs(QUrl::fromLocalFile(path), note, false);
    }
    PlayerSurface& surface() { return view.decks()->surface(); }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ManualClock clock;
    VideoPlayerModel model{defaults,
                           {&clock, [](const QByteArray&) { return nullptr; },
                            std::make_shared<FakeAudioOutputDeviceList>()}};
    OutputWindowManager windowManager{defaults, std::make_unique<FakeDisplayList>()};
    ClipMaker clips;
    OutputView view{model, windowManager, makeMainThreadShared<EffectManager>(defaults), nullptr,
                    OutputWindowManager::renderActivityThreshold};
};

} // namespace

TEST(StagePlaybackTest, ANoteCrossfadesFromClipToClipAndAStopFadesToTheIdleImage) {
    Stage stage;
    VideoPlayerModel& model = stage.model;
    ManualClock& clock = stage.clock;
    stage.addClip(60, Qt::red);
    stage.addClip(61, Qt::blue);
    model.settings().setIsCrossfadeEnabled(true);
    model.settings().setCrossfadeDuration(2000);
    QImage idle(16, 9, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    model.stage().setFallbackImage(idle);
    PlayerSurface& surface = stage.surface();

    model.triggerNote(60); // clip A: a cut, the first play
    std::vector<int> seen;
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[0] > 200 && seen[2] < 40;
    })) << "clip A: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    const double start = clock.time;
    model.triggerNote(61); // clip B crossfades in over 2 s
    clock.time = start + 1.0;
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        // Deck B (red, going) lies over deck A (blue, coming), each at half.
        return std::abs(seen[0] - 128) < 10 && std::abs(seen[2] - 64) < 10;
    })) << "halfway, a mix: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    clock.time = start + 2.0;
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[2] > 200 && seen[0] < 40;
    })) << "clip B: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    model.stopPlayback();
    clock.time = clock.time + model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[1] > 200 && seen[0] < 40 && seen[2] < 40;
    })) << "the idle image: "
        << seen[0] << "," << seen[1] << "," << seen[2];
}

// The deck that takes a song whose file cannot play keeps nothing of the song it played before.
TEST(StagePlaybackTest, AfterAStopASongThatFailsToLoadLeavesTheOutputBlack) {
    Stage stage;
    VideoPlayerModel& model = stage.model;
    stage.addClip(60, Qt::red);
    stage.addClip(61, Qt::blue);
    const QString broken = stage.clips.path(QStringLiteral("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    model.editor().addVideoSongs(QUrl::fromLocalFile(broken), 62, false);

    std::vector<int> seen;
    for (const int note : {60, 61}) { // red on deck B, then blue on deck A
        model.triggerNote(note);
        ASSERT_TRUE(waitUntil([&] {
            seen = centre(stage.surface());
            return std::max(seen[0], seen[2]) > 200;
        })) << note;
    }
    model.stopPlayback();
    stage.clock.time += model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));

    model.triggerNote(62); // on deck B, which showed red
    const auto& item = model.decks().player(ActiveDeck::B)->currentItem();
    ASSERT_TRUE(waitUntil([&] { return item->status() == MediaItem::Status::Failed; }));
    for (int look = 0; look < 5; ++look) {
        seen = centre(stage.surface());
        EXPECT_EQ(seen, (std::vector<int>{0, 0, 0})) << seen[0] << "," << seen[1] << "," << seen[2];
        waitUntil([] { return false; }, 50);
    }
}
