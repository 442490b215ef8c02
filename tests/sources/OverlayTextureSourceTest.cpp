/*
 * Drives the particle source in a real offscreen context and checks its buffers, output size, time
 * steps, behaviour on a busy GPU and pixels. The bench configures the source once; each step then
 * renders one frame and waits for the GPU, so that the following call finds that picture finished.
 * Time moves only when a test adds to the manual clock, which makes the expected time steps exact.
 */
#include "sources/OverlayTextureSource.h"

#include "OverlayTesting.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <vector>

namespace {

using OverlayTesting::coveredPixels;
using OverlayTesting::readTexture;
using OverlayTesting::textureSize;

struct ParticleBench {
    ParticleBench() { source.configure(gpu.gl()); }

    // A step whose GPU work is then finished, so the next call collects it.
    std::optional<GLuint> step(QSizeF size) {
        const auto texture = source.renderFrame(gpu.gl(), size);
        gpu.gl()->glFinish();
        return texture;
    }
    // The picture of a step, read back once it is the newest finished one.
    QImage stepAndRead(QSizeF size) {
        // The first call draws the picture and the second, once the GPU is done, hands it out
        // while drawing another. Both run at the same clock time.
        step(size);
        const auto texture = source.renderFrame(gpu.gl(), size);
        gpu.gl()->glFinish();
        return texture ? readTexture(gpu.gl(), *texture) : QImage();
    }

    // The order of these fields matters: the context must exist before the source is configured
    // and must outlive it, and the clock must exist before the source that reads it.
    OffscreenGl gpu;
    ManualClock clock{500.0};
    OverlayTextureSource source{clock};
};

} // namespace

TEST(OverlayTextureSourceTest, TwoZeroFilledBuffersOfFiveThousandRecords) {
    ParticleBench bench;
    ASSERT_TRUE(bench.gpu.isValid());
    ASSERT_TRUE(bench.source.isReady());
    EXPECT_EQ(OverlayTextureSource::maxParticles * OverlayTextureSource::particleRecordSize,
              240000);
    auto* gl = bench.gpu.gl();
    for (const GLuint buffer : {bench.source.currentBuffer(), bench.source.nextBuffer()}) {
        GLint size = 0;
        gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
        gl->glGetBufferParameteriv(GL_SHADER_STORAGE_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 240000);
        // Filled with ones beforehand, so a read-back that wrote nothing would fail the count of
        // zeros.
        std::vector<char> content(size_t(size), 1);
        gl->glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, size, content.data());
        EXPECT_EQ(std::count(content.begin(), content.end(), 0), size) << "zero-filled";
    }
    gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    EXPECT_NE(bench.source.currentBuffer(), bench.source.nextBuffer());
}

TEST(OverlayTextureSourceTest, TheOutputIsAtMost480PixelsWide) {
    struct Case {
        QSizeF wanted;
        QSize texture;
        QSizeF uniforms;
    };
    // Wider sizes are scaled down in proportion: 1920 × 1080 shrinks by 480 / 1920 to 480 × 270. A
    // texture needs at least one pixel, so a width of 0.5 gives a texture 1 wide while the uniform
    // keeps 0.5.
    const Case cases[] = {
        {{1920, 1080}, {480, 270}, {480, 270}},
        {{481, 100}, {480, 100}, {480, 100}}, // 99.79… rounds to 100
        {{400, 300}, {400, 300}, {400, 300}},
        {{0.5, 20}, {1, 20}, {0.5, 20}},
    };
    ParticleBench bench;
    for (const Case& c : cases) {
        bench.step(c.wanted);
        EXPECT_EQ(bench.source.ring().size(), c.texture) << c.wanted.width();
        EXPECT_EQ(textureSize(bench.gpu.gl(), bench.source.ring().texture(0)), c.texture);
        EXPECT_FLOAT_EQ(bench.source.lastUniforms().width, float(c.uniforms.width()));
        EXPECT_FLOAT_EQ(bench.source.lastUniforms().height, float(c.uniforms.height()));
        // Each case's size differs from the one before, so the step writes the first slot of a new
        // ring and leaves the index at 1.
        EXPECT_EQ(bench.source.ring().writeIndex(), 1) << "a new size remakes the ring";
    }
}

TEST(OverlayTextureSourceTest, EachStepAdvancesByTheRealTimeUpToATenthOfASecond) {
    ParticleBench bench;
    const QSizeF size(64, 36);
    bench.step(size);
    // The first step has no earlier one to measure from, so it takes a thirtieth of a second.
    EXPECT_FLOAT_EQ(bench.source.lastUniforms().deltaTime, float(1.0 / 30.0));
    EXPECT_FLOAT_EQ(bench.source.lastUniforms().time, 0.0f) << "time counts from creation";
    bench.clock.time = bench.clock.time + 0.02;
    bench.step(size);
    EXPECT_NEAR(bench.source.lastUniforms().deltaTime, 0.02, 1e-5);
    bench.clock.time = bench.clock.time + 2.0;
    bench.step(size);
    // The two-second gap is cut to 0.1 for the movement, but the running time still counts it in
    // full: 0.02 + 2.0 = 2.02.
    EXPECT_FLOAT_EQ(bench.source.lastUniforms().deltaTime, 0.1f);
    EXPECT_NEAR(bench.source.lastUniforms().time, 2.02, 1e-4);
    const float seed = bench.source.lastUniforms().seed;
    EXPECT_GE(seed, 0.0f);
    EXPECT_LT(seed, 1000.0f);
}

TEST(OverlayTextureSourceTest, ABusyGpuGetsTheLastFinishedPictureAndTheSimulationWaits) {
    ParticleBench bench;
    // With no picture ever reported as finished, each one drawn stays in flight, however fast the
    // real GPU is.
    bench.source.ring().setCompletionCheck(
        [](QOpenGLFunctions_4_3_Core*, GLsync) { return false; });
    const QSizeF size(64, 36);
    const bool wasA = bench.source.usesBufferA();
    EXPECT_EQ(bench.source.renderFrame(bench.gpu.gl(), size), std::nullopt)
        << "the first call has nothing finished yet";
    EXPECT_NE(bench.source.usesBufferA(), wasA) << "the buffers swap after a step";
    bench.clock.time = bench.clock.time + 0.05;
    bench.source.renderFrame(bench.gpu.gl(), size);
    const ParticleUniforms before = bench.source.lastUniforms();
    bench.clock.time = bench.clock.time + 0.05;
    EXPECT_EQ(bench.source.renderFrame(bench.gpu.gl(), size), std::nullopt);
    // The first two calls each drew a picture and swapped the buffers, so the source is back on
    // the buffer it began with. The third call finds no room: the step count, time and buffer stay
    // as they were.
    EXPECT_EQ(bench.source.stepCount(), 2);
    EXPECT_EQ(bench.source.lastUniforms().time, before.time);
    EXPECT_EQ(bench.source.usesBufferA(), wasA);
}

TEST(OverlayTextureSourceTest, ParticlesAreDrawnAndMove) {
    ParticleBench bench;
    ParticleSettings settings;
    settings.density = 1;
    settings.opacity = 1;
    settings.style = 0.9f; // fireflies: spread over the whole picture
    bench.source.setSettings(settings);
    const QSizeF size(96, 54);
    const QImage first = bench.stepAndRead(size);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(coveredPixels(first), 50) << "particles cover part of the picture";
    EXPECT_LT(coveredPixels(first), 96 * 54) << "and leave the rest transparent";
    // A tenth of a second is the most a step advances by, so this moves the particles as far as
    // one step can.
    bench.clock.time = bench.clock.time + 0.1;
    const QImage later = bench.stepAndRead(size);
    EXPECT_NE(first, later) << "the simulation moves";
    // Premultiplied: no colour brighter than its alpha.
    for (int y = 0; y < later.height(); ++y)
        for (int x = 0; x < later.width(); ++x) {
            const QRgb pixel = later.pixel(x, y);
            ASSERT_LE(qRed(pixel), qAlpha(pixel));
        }
}
