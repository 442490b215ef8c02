// The monitor's FPS and DROPS on the stage output: a clip faster than the output can draw, whose
// frames the output shows and misses.
#include "monitor/SystemMonitor.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaPlayer.h"
#include "render/PlayerSurface.h"
#include "render/VideoTextureSource.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/WaitUntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

// Hands on the video source's frames and counts the pictures that were new (drawn).
class CountingSource final : public TextureSource {
public:
    explicit CountingSource(std::shared_ptr<VideoTextureSource> source)
        : source_(std::move(source)) {}

    void setup(QOpenGLFunctions_4_3_Core* gl) override { source_->setup(gl); }
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override {
        auto frame = source_->frame(hostTime, outputSize);
        if (frame && frame->hold != lastHold_) {
            lastHold_ = frame->hold;
            ++newPictures;
        }
        return frame;
    }
    std::optional<TextureFrame> cachedFrame() const override { return source_->cachedFrame(); }
    int preferredFPS() const override { return source_->preferredFPS(); }
    bool needsFPSUpdate() const override { return source_->needsFPSUpdate(); }
    void setNeedsFPSUpdate(bool isNeeded) override { source_->setNeedsFPSUpdate(isNeeded); }
    bool hasNothingToShow() const override { return source_->hasNothingToShow(); }
    int64_t takeMissedFrames() override { return source_->takeMissedFrames(); }

    std::atomic<int> newPictures{0};

private:
    std::shared_ptr<VideoTextureSource> source_;
    std::shared_ptr<const void> lastHold_;
};

} // namespace

// 120 frames a second on a 60 Hz output: at most every other frame is shown. FPS counts the
// pictures the output showed, not those of other views; DROPS the clip's frames that came due
// and were never shown.
TEST(OutputFrameCountTest, FpsAndDropsAreTheOutputsShownAndMissedFrames) {
    ClipMaker clips;
    const QString path = clips.make(ClipMaker::Spec().size(320, 180).rate("120").seconds(20));
    ASSERT_FALSE(path.isEmpty());
    auto player = MediaTesting::silentPlayer();
    auto counting =
        std::make_shared<CountingSource>(makeMainThreadShared<VideoTextureSource>(player));
    MediaTesting::load(*player, path);
    ASSERT_TRUE(MediaTesting::preroll(*player));
    SimplePlayerView::Description deck;
    deck.textureSource = counting;
    PlayerSurface output({deck}, false);
    output.resize(320, 180);
    output.show();
    // The first picture shows once the output's program is built; then the clip plays, and the
    // counting starts past its first pictures (the output's swaps probed).
    ASSERT_TRUE(waitUntil([&] { return counting->newPictures > 0; }, 60000));
    player->play();
    ASSERT_TRUE(waitUntil([&] { return counting->newPictures > 40; }));

    SystemMonitor monitor;
    monitor.startMonitoring(); // the counts start afresh
    const int shownBefore = counting->newPictures;
    const double timeBefore = player->currentTime();
    QThread::msleep(1500);
    monitor.sampleAll();
    const int shown = counting->newPictures - shownBefore;
    const double due = (player->currentTime() - timeBefore) * 120;
    output.shutdown();

    EXPECT_GT(shown, 20);
    EXPECT_LE(shown, 1.5 * 62) << "the output draws at most one picture a refresh";
    EXPECT_NEAR(double(monitor.fps()), shown, 2);
    EXPECT_NEAR(double(monitor.droppedFrames()), due - shown, 4);
    EXPECT_GE(monitor.totalDroppedFrames(), monitor.droppedFrames());
}
