// The road from a note to the stage: two clips of different colours played on the model's decks
// and drawn by the output view, on a clock the test moves.
#include "ColourClipShow.h"
#include "output/OutputView.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "render/PlayerStackView.h"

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
