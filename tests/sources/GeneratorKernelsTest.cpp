/*
 * Checks the compute kernels on a real GL context from three sides: the pictures the built-in
 * generators draw, the layout of the uniform block they read, and the errors a bad kernel gives.
 * Pictures are judged by statistics rather than by stored images, so a generator may change its
 * look within the bounds. The layout is tested twice, once by asking the driver for offsets and
 * once by sending known values through a source and reading them back. A manual clock sets the
 * time wherever a source draws.
 */
#include "sources/GeneratorKernels.h"

#include "platform/ShaderProgram.h"
#include "sources/GenerativeTextureSource.h"
#include "sources/GeneratorTesting.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using GeneratorTesting::drawNow;

const QSize smallOutput(320, 180);

// All four values lie between 0 and 1; the shares are fractions of the pixel count.
struct PictureStatistics {
    double meanLuma = 0;
    double lumaDeviation = 0;
    double litShare = 0;   // pixels clearly above black
    double whiteShare = 0; // pixels near white
};

// Expects a picture that is not empty, as the sums are divided by the pixel count, and one with
// four bytes per pixel in the order red, green, blue, then a fourth that is ignored.
PictureStatistics statisticsOf(const QImage& picture) {
    PictureStatistics statistics;
    double sum = 0, sumOfSquares = 0;
    int lit = 0, white = 0;
    const int count = picture.width() * picture.height();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const uchar* p = row + 4 * x;
            const double luma = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            sum += luma;
            sumOfSquares += luma * luma;
            lit += luma > 0.15;
            // All three channels must be high, so a bright pure yellow is lit but does not count
            // as white.
            white += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    }
    statistics.meanLuma = sum / count;
    // The deviation is the root of the mean square less the squared mean: half black and half
    // white gives sqrt(0.5 - 0.25) = 0.5. For a flat picture rounding can push the difference just
    // below zero, and the max keeps sqrt from returning NaN.
    statistics.lumaDeviation =
        std::sqrt(std::max(0.0, sumOfSquares / count - statistics.meanLuma * statistics.meanLuma));
    statistics.litShare = double(lit) / count;
    statistics.whiteShare = double(white) / count;
    return statistics;
}

// The share of pixels whose colour differs between two pictures of one size.
double changedShare(const QImage& a, const QImage& b) {
    // Loops over a's size, so b must be at least as large; the caller asserts both sizes first.
    // Any difference in a pixel counts in full, however small.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return double(changed) / (a.width() * a.height());
}

} // namespace

TEST(GeneratorKernelsTest, EveryGeneratorDrawsAMovingPictureThatIsNeitherBlankNorWhite) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    const AudioBandLevels silence{}, loud{1, 1, 1, 1};
    for (const GeneratorType type : allGeneratorTypes) {
        for (const AudioBandLevels& levels : {silence, loud}) {
            // The late start, an hour in, catches a generator whose picture decays or freezes as
            // its time value grows.
            for (const double start : {1.0, 3600.0}) {
                SCOPED_TRACE(rawValue(type).toStdString() + (levels == loud ? " loud" : " silent") +
                             " from " + std::to_string(start) + " s");
                ManualClock clock;
                const auto source = GenerativeTextureSource::makeBuiltIn(type, clock);
                source->setup(gpu.gl());
                ASSERT_TRUE(source->isReady());
                source->setAudioLevels(levels);
                clock.time = clock.time + start;
                const QImage before = drawNow(gpu.gl(), *source, smallOutput);
                // The levels stay as they are between the two drawings, so for a generator without
                // feedback the time alone has to change the picture.
                clock.time = clock.time + 1.5;
                const QImage after = drawNow(gpu.gl(), *source, smallOutput);
                ASSERT_EQ(before.size(), smallOutput);
                ASSERT_EQ(after.size(), smallOutput);

                // The picture has 320 x 180 = 57600 pixels: more than 576 must be lit and fewer
                // than 2880 near white. The deviation is needed besides these, since an even grey
                // would pass both.
                for (const QImage& picture : {before, after}) {
                    const PictureStatistics statistics = statisticsOf(picture);
                    EXPECT_GT(statistics.lumaDeviation, 0.03) << "one flat colour";
                    EXPECT_GT(statistics.litShare, 0.01) << "blank";
                    EXPECT_LT(statistics.meanLuma, 0.75) << "washed out";
                    EXPECT_LT(statistics.whiteShare, 0.05) << "burnt to white";
                }
                EXPECT_GT(changedShare(before, after), 0.05) << "the picture stands still";
            }
        }
    }
}

TEST(GeneratorKernelsTest, TheBlockDeclaresEveryFieldAtItsFixedOffset) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    auto* gl = gpu.gl();
    // A kernel that reads every field, so that none is optimised out of the block.
    QString error;
    const auto program = GeneratorKernels::build("generator_readsAll", R"(
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    imageStore(outputTexture, pixel, vec4(gen.time + gen.resolutionX + gen.resolutionY +
        gen._pad0 + gen.audioBass + gen.audioMid + gen.audioHigh + gen.audioRMS + gen.param0 +
        gen.param1 + gen.param2 + gen.param3));
}
)",
                                                 &error);
    ASSERT_TRUE(program) << error.toStdString();

    const GLuint block = gl->glGetUniformBlockIndex(program->id(), "GeneratorUniforms");
    ASSERT_NE(block, GL_INVALID_INDEX);
    GLint blockSize = 0;
    gl->glGetActiveUniformBlockiv(program->id(), block, GL_UNIFORM_BLOCK_DATA_SIZE, &blockSize);
    // Twelve floats of four bytes each. A size other than 48 means that a field was added, dropped
    // or padded.
    EXPECT_EQ(blockSize, 48);
    // GL names the members of a block by the block's name, not by the instance name gen that the
    // kernels write.
    const std::array<const char*, 12> fields{
        "GeneratorUniforms.time",        "GeneratorUniforms.resolutionX",
        "GeneratorUniforms.resolutionY", "GeneratorUniforms._pad0",
        "GeneratorUniforms.audioBass",   "GeneratorUniforms.audioMid",
        "GeneratorUniforms.audioHigh",   "GeneratorUniforms.audioRMS",
        "GeneratorUniforms.param0",      "GeneratorUniforms.param1",
        "GeneratorUniforms.param2",      "GeneratorUniforms.param3"};
    std::array<GLuint, 12> indices{};
    // A name the program lacks yields GL_INVALID_INDEX. The offset query then fails and leaves the
    // zeros in place, so the comparison below breaks from the second field on.
    gl->glGetUniformIndices(program->id(), GLsizei(fields.size()), fields.data(), indices.data());
    std::array<GLint, 12> offsets{};
    gl->glGetActiveUniformsiv(program->id(), GLsizei(indices.size()), indices.data(),
                              GL_UNIFORM_OFFSET, offsets.data());
    // The fields must be listed in block order, as the index gives the offset: audioBass is number
    // 4 and so belongs at byte 16.
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(offsets[i], GLint(4 * i)) << fields[i];
}

TEST(GeneratorKernelsTest, EveryFieldArrivesAtItsByteOffset) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    auto* gl = gpu.gl();
    // The kernel copies the block's 48 bytes, read as raw words by offset, into a buffer.
    QString error;
    // RawBlock takes binding 0 to see the same buffer as the kernel's usual block, but without its
    // field names. In std140 an array of three vec4 has no gaps, so words maps to bytes 0 to 47.
    // Just the invocation at pixel (0, 0) writes the result, which avoids many writing at once.
    std::shared_ptr<const ShaderProgram> program = GeneratorKernels::build("generator_readBack", R"(
layout(std140, binding = 0) uniform RawBlock { vec4 words[3]; } raw;
layout(std430, binding = 3) writeonly buffer ReadBack { vec4 received[3]; };
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    if (pixel == ivec2(0))
        received = raw.words;
    writePixel(pixel, vec3(0.0));
}
)",
                                                                           &error);
    ASSERT_TRUE(program) << error.toStdString();
    GLuint readBack = 0;
    gl->glGenBuffers(1, &readBack);
    gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, readBack);
    gl->glBufferData(GL_SHADER_STORAGE_BUFFER, 48, nullptr, GL_DYNAMIC_READ);
    // Index 3 has to match the binding of ReadBack in the kernel, and the buffer must be attached
    // before the dispatch that fills it.
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, readBack);

    ManualClock clock;
    GenerativeTextureSource source("readBack", false, program, clock);
    source.setup(gl);
    // Four different values, so that two swapped bands show up, and all exact in binary, so that
    // they pass through float unchanged.
    source.setAudioLevels({0.125f, 0.25f, 0.375f, 0.625f});
    clock.time = clock.time + 2.5;
    // The first call sends a dispatch but has no finished picture to return yet, so nullopt is the
    // expected answer here and not a failure.
    ASSERT_EQ(source.frame(98765.0, QSizeF(64.75, 36.5)), std::nullopt);
    gl->glFinish();

    std::array<float, 12> received{};
    gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, readBack);
    gl->glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, 48, received.data());
    gl->glDeleteBuffers(1, &readBack);
    // By byte offset: time (host time passed in is ignored), the requested size as given, the
    // pad, bass, mid, high, rms, and the four parameters.
    const std::array<float, 12> expected{2.5f,   64.75f, 36.5f, 0.0f, 0.125f, 0.25f,
                                         0.375f, 0.625f, 0.5f,  0.5f, 0.5f,   0.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(received[i], expected[i]) << "at byte " << 4 * i;
}

TEST(GeneratorKernelsTest, CompileErrorsGiveTheKernelsOwnLineNumbers) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    QString error;
    const auto program = GeneratorKernels::build(
        "generator_broken", "void main() {\n    notDeclared = 1.0;\n}\n", &error);
    EXPECT_EQ(program, nullptr);
    EXPECT_TRUE(error.contains("generator_broken")) << error.toStdString();
    EXPECT_TRUE(error.contains("0:2(")) << error.toStdString();
}
