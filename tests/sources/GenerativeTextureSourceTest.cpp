#include "sources/GenerativeTextureSource.h"

#include "platform/ShaderProgram.h"
#include "sources/GeneratorKernels.h"
#include "sources/GeneratorTesting.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using GeneratorTesting::drawNow;
using GeneratorTesting::nextFinishedFrame;
using GeneratorTesting::readPicture;

const QSize tinyOutput(64, 36);

bool neverCompletes(QOpenGLFunctions_4_3_Core*, GLsync) {
    return false;
}

// A kernel with feedback that adds 1/255 to every channel of the previous picture: the n-th
// picture holds n everywhere when each dispatch reads the one before it.
std::shared_ptr<const ShaderProgram> countingKernel() {
    QString error;
    std::shared_ptr<const ShaderProgram> program = GeneratorKernels::build("generator_counting", R"(
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec4 previous = imageLoad(previousFrame, pixel);
    imageStore(outputTexture, pixel, previous + 1.0 / 255.0);
}
)",
                                                                           &error);
    EXPECT_TRUE(program) << error.toStdString();
    return program;
}

int firstRed(QOpenGLFunctions_4_3_Core* gl, const std::optional<TextureFrame>& frame) {
    return frame ? qRed(readPicture(gl, *frame).pixel(0, 0)) : -1;
}

} // namespace

TEST(GenerativeTextureSourceTest, BuiltInSourcesFollowTheirGenerator) {
    for (const GeneratorType type : allGeneratorTypes) {
        const auto source = GenerativeTextureSource::makeBuiltIn(type);
        EXPECT_EQ(source->kernelName(), rawValue(type));
        EXPECT_EQ(source->needsPreviousFrame(), type == GeneratorType::feedbackLoop);
        EXPECT_EQ(source->preferredFPS(), 60);
        EXPECT_TRUE(source->needsFPSUpdate());
        EXPECT_EQ(source->audioLevels(), AudioBandLevels{});
        EXPECT_EQ(source->cachedFrame(), std::nullopt);
    }
}

TEST(GenerativeTextureSourceTest, NothingBeforeSetupNorForASizeBelowOnePixel) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const auto source = GenerativeTextureSource::makeBuiltIn(GeneratorType::plasma);
    EXPECT_EQ(source->frame(0, tinyOutput), std::nullopt);
    EXPECT_EQ(source->outputSize(), QSize());
    EXPECT_EQ(source->dispatchCount(), 0u);

    source->setup(gpu.gl());
    for (const QSizeF size : {QSizeF(0.5, 100), QSizeF(100, 0.99), QSizeF(0, 0), QSizeF(-4, 9)}) {
        EXPECT_EQ(source->frame(0, size), std::nullopt);
        EXPECT_EQ(source->dispatchCount(), 0u) << size.width() << "x" << size.height();
    }
    EXPECT_EQ(source->outputTexture(0), 0u) << "no texture made";

    // One pixel is drawn, by one work group.
    EXPECT_EQ(source->frame(0, QSizeF(1, 1)), std::nullopt);
    const auto frame = nextFinishedFrame(gpu.gl(), *source, QSize(1, 1));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSizeF(1, 1));
    EXPECT_EQ(readPicture(gpu.gl(), *frame).size(), QSize(1, 1));
}

TEST(GenerativeTextureSourceTest, TheFirstFrameIsNothingAndTheSecondIsRingSlotZero) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const auto source = GenerativeTextureSource::makeBuiltIn(GeneratorType::voronoi);
    source->setup(gpu.gl());
    EXPECT_EQ(source->frame(0, QSizeF(64.9, 36.2)), std::nullopt);
    EXPECT_EQ(source->outputSize(), QSize(64, 36));
    const auto frame = nextFinishedFrame(gpu.gl(), *source, tinyOutput);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->texture, source->outputTexture(0));
    EXPECT_EQ(frame->size, QSizeF(64.9, 36.2)) << "the size asked for with the first dispatch";
    EXPECT_EQ(frame->chromaTexture, 0u);
    EXPECT_FALSE(frame->isVideoRange);
    EXPECT_EQ(source->cachedFrame()->texture, frame->texture);
    EXPECT_EQ(source->previousFrameTexture(), 0u) << "no feedback texture without feedback";
}

TEST(GenerativeTextureSourceTest,
     WithTwoFramesInFlightTheLastFinishedFrameComesBackAndNothingIsDrawn) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const auto source = GenerativeTextureSource::makeBuiltIn(GeneratorType::spiral);
    source->setup(gpu.gl());
    source->setCompletionCheck(neverCompletes);
    // At the start nothing has finished: two dispatches, then nothing more.
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(source->frame(0, tinyOutput), std::nullopt);
    EXPECT_EQ(source->dispatchCount(), 2u);
    EXPECT_EQ(source->framesInFlight(), 2);

    // Both finish: the newer (slot 1) is shown while slot 2 is drawn.
    gpu.gl()->glFinish();
    source->setCompletionCheck([](QOpenGLFunctions_4_3_Core*, GLsync) { return true; });
    const auto finished = source->frame(0, tinyOutput);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->texture, source->outputTexture(1));
    EXPECT_EQ(source->dispatchCount(), 3u);

    // The GPU stalls again: one more dispatch fills the two slots, then the last finished frame
    // comes back and nothing is drawn.
    source->setCompletionCheck(neverCompletes);
    EXPECT_EQ(source->frame(0, tinyOutput)->texture, finished->texture);
    EXPECT_EQ(source->dispatchCount(), 4u);
    for (int call = 0; call < 3; ++call) {
        const auto again = source->frame(0, tinyOutput);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->texture, finished->texture);
    }
    EXPECT_EQ(source->dispatchCount(), 4u);
    EXPECT_EQ(source->framesInFlight(), 2);
}

TEST(GenerativeTextureSourceTest, AFrameStillHeldIsNeverOverwritten) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const auto source = GenerativeTextureSource::makeBuiltIn(GeneratorType::plasma);
    source->setup(gpu.gl());
    source->frame(0, tinyOutput);
    auto held = nextFinishedFrame(gpu.gl(), *source, tinyOutput);
    ASSERT_TRUE(held);
    const GLuint heldTexture = held->texture;
    const uint64_t dispatchesBefore = source->dispatchCount();
    for (int call = 0; call < 6; ++call) {
        const auto frame = nextFinishedFrame(gpu.gl(), *source, tinyOutput);
        ASSERT_TRUE(frame);
        EXPECT_NE(frame->texture, heldTexture) << "call " << call;
    }
    EXPECT_EQ(source->dispatchCount(), dispatchesBefore + 6) << "drawing goes on in two slots";

    held.reset();
    bool isReused = false;
    for (int call = 0; call < 4; ++call)
        isReused |= nextFinishedFrame(gpu.gl(), *source, tinyOutput)->texture == heldTexture;
    EXPECT_TRUE(isReused);
}

TEST(GenerativeTextureSourceTest, EachDispatchReadsThePictureOfTheOneBefore) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    GenerativeTextureSource source("counting", true, countingKernel());
    source.setup(gpu.gl());
    source.frame(0, tinyOutput);
    EXPECT_EQ(source.previousFrameTexture(), source.outputTexture(0))
        << "the first picture is the next one's input";
    // Pictures 1, 2, 3…: the first read an all-zero picture, each later one its predecessor.
    for (int picture = 1; picture <= 4; ++picture)
        EXPECT_EQ(firstRed(gpu.gl(), nextFinishedFrame(gpu.gl(), source, tinyOutput)), picture);

    // A resize rebuilds the ring, starting at slot 0; the feedback goes on from the last picture
    // (read where it exists) and then follows the new ring.
    const QSize larger(96, 54);
    EXPECT_EQ(firstRed(gpu.gl(), nextFinishedFrame(gpu.gl(), source, larger)), 5);
    EXPECT_EQ(source.outputSize(), larger);
    EXPECT_EQ(source.writeIndex(), 1);
    EXPECT_EQ(source.previousFrameTexture(), source.outputTexture(0));
    const auto firstLarger = nextFinishedFrame(gpu.gl(), source, larger);
    ASSERT_TRUE(firstLarger);
    EXPECT_EQ(firstLarger->size, QSizeF(larger));
    const QImage picture = readPicture(gpu.gl(), *firstLarger);
    EXPECT_EQ(qRed(picture.pixel(0, 0)), 6);
    EXPECT_EQ(qRed(picture.pixel(95, 53)), 1) << "beyond the old picture the input is empty";
    EXPECT_EQ(firstRed(gpu.gl(), nextFinishedFrame(gpu.gl(), source, larger)), 7);
}

TEST(GenerativeTextureSourceTest, FeedbackLoopChangesWithItsPreviousPictureAlone) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    // With the clock standing still, only feedback can change the picture.
    ManualClock clock;
    for (const GeneratorType type : {GeneratorType::feedbackLoop, GeneratorType::plasma}) {
        const auto source = GenerativeTextureSource::makeBuiltIn(type, clock);
        source->setup(gpu.gl());
        const QImage first = drawNow(gpu.gl(), *source, tinyOutput);
        const QImage second = drawNow(gpu.gl(), *source, tinyOutput);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first != second, type == GeneratorType::feedbackLoop)
            << rawValue(type).toStdString();
    }
}

TEST(GenerativeTextureSourceTest, AMissingKernelIsLoggedOnceAndNothingIsEverDrawn) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    for (const QString kernel : {"doesNotExist", "../generator_plasma", "plasma.comp", ""}) {
        LogCapture log;
        GenerativeTextureSource source(kernel, false);
        source.setup(gpu.gl());
        source.setup(gpu.gl());
        EXPECT_FALSE(source.isReady());
        const QString line = "[GenerativeTextureSource] Compute kernel 'generator_" + kernel +
                             "' not found in shader library";
        EXPECT_EQ(log.messages("com.corvanel.app.render"), QStringList{line});
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(source.frame(0, tinyOutput), std::nullopt);
        EXPECT_EQ(source.dispatchCount(), 0u);
    }
}

// A custom kernel's frame that the GPU has not finished within the bound is waited for, however
// long, with nothing more sent: a kernel that never finishes stays stopped. Once the late frame
// is finished it shows and the kernel goes on.
TEST(GenerativeTextureSourceTest, AKernelWaitsForItsLateFrameAndGoesOnOnceItIsFinished) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    ManualClock clock;
    LogCapture log;
    const auto source = GenerativeTextureSource::makeCustom("slow", false, countingKernel(), clock);
    source->setup(gpu.gl());
    source->setCompletionCheck(neverCompletes);
    source->frame(0, tinyOutput);
    clock.time = clock.time + 1.9;
    source->frame(0, tinyOutput);
    EXPECT_FALSE(source->isStalled()) << "slow, but within the bound";
    EXPECT_EQ(source->dispatchCount(), 2u);

    for (int call = 0; call < 3; ++call) {
        clock.time = clock.time + 60;
        EXPECT_EQ(source->frame(0, tinyOutput), std::nullopt);
        EXPECT_TRUE(source->isStalled());
    }
    EXPECT_EQ(source->dispatchCount(), 2u) << "nothing more is sent while a frame is late";
    const QString stopped = "[GenerativeTextureSource] Kernel 'generator_slow' took longer than 2 s "
                            "for one frame; it is stopped";
    EXPECT_EQ(log.count(stopped), 1);

    gpu.gl()->glFinish();
    source->setCompletionCheck([](QOpenGLFunctions_4_3_Core*, GLsync) { return true; });
    const auto frame = source->frame(0, tinyOutput);
    ASSERT_TRUE(frame) << "the late frames show";
    EXPECT_EQ(frame->texture, source->outputTexture(1));
    EXPECT_FALSE(source->isStalled());
    EXPECT_EQ(source->dispatchCount(), 3u) << "and the kernel goes on";
    EXPECT_EQ(log.count("[GenerativeTextureSource] Kernel 'generator_slow' finished its late "
                        "frame; it goes on"),
              1);
    EXPECT_EQ(log.count(stopped), 1);
}

namespace {
// Time on which every look at the clock finds three seconds gone: each dispatch call is slow.
class CrawlingClock final : public Clock {
public:
    double now() const override { return time += 3.0; }
    mutable double time = 0;
};
} // namespace

// A dispatch call that holds the render thread past the bound (a software rasteriser runs the
// compute work inside it, and on a busy machine a good kernel's first frames at the output's size
// take seconds) returns a finished picture: it shows, and the kernel goes on.
TEST(GenerativeTextureSourceTest, ADispatchCallThatHeldTheRenderThreadPastTheBoundGoesOn) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    CrawlingClock clock;
    LogCapture log;
    for (const auto& source :
         {GenerativeTextureSource::makeCustom("slow", false, countingKernel(), clock),
          GenerativeTextureSource::makeBuiltIn(GeneratorType::plasma, clock)}) {
        SCOPED_TRACE(source->kernelName().toStdString());
        source->setup(gpu.gl());
        EXPECT_EQ(source->frame(0, tinyOutput), std::nullopt);
        for (int call = 1; call <= 4; ++call) {
            gpu.gl()->glFinish();
            const auto frame = source->frame(0, tinyOutput);
            ASSERT_TRUE(frame) << "each picture shows";
            EXPECT_EQ(frame->texture, source->outputTexture((call - 1) % 3));
        }
        EXPECT_FALSE(source->isStalled());
        EXPECT_EQ(source->dispatchCount(), 5u);
    }
    EXPECT_EQ(log.messages("com.corvanel.app.render"), QStringList{});
}

// Levels written on one thread reach each dispatch as one set of four, while other threads
// read the cached frame.
TEST(GenerativeTextureSourceThreadSafety, LevelsArriveWholeWhileFramesAreRead) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const auto source = GenerativeTextureSource::makeBuiltIn(GeneratorType::noiseField);
    source->setup(gpu.gl());
    std::atomic<bool> isRunning{true};
    std::thread writer([&] {
        for (int step = 0; isRunning; step = (step + 1) % 100) {
            const float level = float(step) / 100.0f;
            source->setAudioLevels({level, level, level, level});
        }
    });
    std::thread reader([&] {
        while (isRunning) {
            if (const auto frame = source->cachedFrame()) {
                EXPECT_EQ(frame->size, QSizeF(tinyOutput));
            }
        }
    });
    for (int call = 0; call < 40; ++call) {
        source->frame(0, tinyOutput);
        const GeneratorUniforms& block = source->lastUniforms();
        EXPECT_EQ(block.audioBass, block.audioMid);
        EXPECT_EQ(block.audioMid, block.audioHigh);
        EXPECT_EQ(block.audioHigh, block.audioRMS);
        if (call % 4 == 0)
            gpu.gl()->glFinish();
    }
    isRunning = false;
    writer.join();
    reader.join();
}
