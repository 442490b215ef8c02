// The monitor's FPS and DROPS on the stage output: a clip faster than the output can draw, whose
// frames the output shows and misses.
#include "monitor/SystemMonitor.h"

#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaPlayer.h"
#include "render/PlayerSurface.h"
#include "render/VideoTextureSource.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/WaitUntil.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Each picture of the clip carries its frame number as a row of bands across it, the lowest bit
// on the left, a band white for a 1.
constexpr int numberBits = 12;

// The clip's picture: black, with the bands of its frame number drawn over it.
QString numberedPictures() {
    QString graph = QStringLiteral("color=c=black:size=%1:rate=%2,format=yuv420p");
    for (int bit = 0; bit < numberBits; ++bit)
        graph += QStringLiteral(",drawbox=x=%1*iw/%2:y=0:w=iw/%2:h=ih:color=white:t=fill:"
                                "enable='mod(floor(n/%3),2)'")
                     .arg(bit)
                     .arg(numberBits)
                     .arg(1 << bit);
    return graph;
}

// The frame number a picture of the clip carries, read from its luma plane.
int frameNumber(QOpenGLFunctions_4_3_Core* gl, const TextureFrame& frame) {
    const int width = int(frame.size.width()), height = int(frame.size.height());
    std::vector<uint8_t> luma(size_t(width * height));
    gl->glBindTexture(GL_TEXTURE_2D, frame.texture);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, luma.data());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    const uint8_t* row = luma.data() + size_t(height / 2 * width);
    int number = 0;
    for (int bit = 0; bit < numberBits; ++bit)
        if (row[(2 * bit + 1) * width / (2 * numberBits)] > 128)
            number |= 1 << bit;
    return number;
}

// Hands on the video source's frames; counts the pictures that were new (drawn) and reads the
// frame number of the last.
class CountingSource final : public TextureSource {
public:
    explicit CountingSource(std::shared_ptr<VideoTextureSource> source)
        : source_(std::move(source)) {}

    void setup(QOpenGLFunctions_4_3_Core* gl) override {
        gl_ = gl;
        source_->setup(gl);
    }
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override {
        auto frame = source_->frame(hostTime, outputSize);
        if (frame && frame->hold != lastHold_) {
            lastHold_ = frame->hold;
            lastNumber = frameNumber(gl_, *frame);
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
    std::atomic<int> lastNumber{-1};

private:
    std::shared_ptr<VideoTextureSource> source_;
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    std::shared_ptr<const void> lastHold_;
};

} // namespace

// 120 frames a second on a 60 Hz output: at most every other frame is shown. FPS counts the
// pictures the output showed, not those of other views; DROPS the clip's frames that came due
// and were never shown. A frame is counted as dropped once a later one is shown, so over a span
// that starts and ends with the display link stopped, every frame after the last picture shown
// before the span, up to the last picture shown in it, is either shown or dropped.
TEST(OutputFrameCountTest, FpsAndDropsAreTheOutputsShownAndMissedFrames) {
    ClipMaker clips;
    const QString path = clips.make(
        ClipMaker::Spec().size(96, 54).rate("120").seconds(30).graph(numberedPictures()));
    ASSERT_FALSE(path.isEmpty());
    auto player = MediaTesting::silentPlayer();
    auto counting =
        std::make_shared<CountingSource>(makeMainThreadShared<VideoTextureSource>(player));
    MediaTesting::load(*player, path);
    ASSERT_TRUE(MediaTesting::preroll(*player));
    SimplePlayerView::Description drawn;
    drawn.textureSource = counting;
    SimplePlayerView::Description resting = drawn;
    resting.isActive = false; // stops the display link, once a refresh in progress has ended
    PlayerSurface output({drawn}, false);
    output.resize(320, 180);
    output.show();
    // The first picture shows once the output's program is built; then the clip plays, and the
    // counting starts past its first pictures (the output's swaps probed).
    ASSERT_TRUE(waitUntil([&] { return counting->newPictures > 0; }, 60000));
    player->play();
    ASSERT_TRUE(waitUntil([&] { return counting->newPictures > 40; }, 60000));

    output.updateDecks({resting});
    // The monitor takes the counts at both ends of the span (its own sampling is not started).
    SystemMonitor monitor;
    monitor.sampleAll();
    const int picturesBefore = counting->newPictures;
    const int lastNumberBefore = counting->lastNumber;
    const double start = HostClock::seconds();
    output.updateDecks({drawn});
    ASSERT_TRUE(waitUntil([&] { return counting->newPictures >= picturesBefore + 30; }, 60000));
    output.updateDecks({resting});
    const double seconds = HostClock::seconds() - start;
    monitor.sampleAll();
    const int shown = counting->newPictures - picturesBefore;
    const int passed = counting->lastNumber - lastNumberBefore;
    const double refreshes = seconds * output.refreshRate();
    output.shutdown();

    EXPECT_LE(shown, refreshes + 2)
        << "the output draws at most one picture a refresh";
    EXPECT_NEAR(double(monitor.fps()), shown, 2);
    EXPECT_EQ(monitor.droppedFrames(), passed - shown);
    EXPECT_GE(monitor.totalDroppedFrames(), monitor.droppedFrames());
}
