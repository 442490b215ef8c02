// The effect shader drawn by the real renderer on Mesa, read back at small sizes.
#include "platform/MainThreadDeleter.h"
#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"
#include "render/EffectManager.h"
#include "render/EffectProgramCache.h"
#include "render/EffectUniforms.h"
#include "render/EffectUniformsBuilder.h"
#include "render/SharedRenderObjects.h"
#include "render/VideoEffect.h"
#include "render/VideoRenderer.h"
#include "support/EffectFields.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"
#include "support/OffscreenTarget.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using PictureMeasure::rgb;

// A renderer over a still picture, its effect manager and a target, at a fixed time.
struct ShaderBench {
    // The members are initialised in the order they are declared, not in the order of this list:
    // the target needs the context, and the renderer, which comes last, needs the source and the
    // clock.
    explicit ShaderBench(QSize targetSize, VideoFrame picture)
        : target(context.gl(), targetSize),
          source(std::make_shared<StillTextureSource>(std::move(picture))),
          renderer(VideoRenderer::create(source, clock)) {
        renderer->setEffectManager(manager);
    }
    // The body of a destructor runs before the members are destroyed, so the renderer gives up its
    // GL objects while the context still exists.
    ~ShaderBench() { renderer->releaseGpuResources(); }

    QImage render() {
        target.draw(*renderer);
        return target.read();
    }
    void set(const QString& parameterID, float value) {
        // Looks the parameter up by its full ID, such as grain.size. An unknown ID fails the test
        // but leaves only this method, so the picture is then drawn without the setting.
        const auto binding = manager->parameterCache().constFind(parameterID);
        ASSERT_NE(binding, manager->parameterCache().constEnd()) << parameterID.toStdString();
        binding->set(value);
    }
    void switchOn(const QString& effectID, bool isOn = true) {
        manager->effectWithID(effectID)->setIsOn(isOn);
    }

    OffscreenGl context;
    // Stands still unless a test moves it. Two renders with the same settings therefore have to
    // match exactly, even for effects that depend on time.
    ManualClock clock{50.0};
    OffscreenTarget target;
    std::shared_ptr<StillTextureSource> source;
    // Has to stay above the manager, which is built on this store and must be destroyed before it.
    TemporaryDefaults settings;
    std::shared_ptr<EffectManager> manager = makeMainThreadShared<EffectManager>(settings.store);
    std::unique_ptr<VideoRenderer> renderer;
};

VideoFrame patternPicture() {
    return StillTextureSource::picture(StillTextureSource::testPattern({96, 54}));
}

// The 24 effects the shader draws, each on at a setting other than its defaults.
struct EffectSetting {
    QString effectID;
    // Pairs of full parameter ID and value. Parameters not listed keep whatever value the effect
    // holds, so callers reset the effect first or start from a new manager.
    std::vector<std::pair<QString, float>> values;
};

std::vector<EffectSetting> sweepSettings() {
    std::vector<EffectSetting> settings = {
        {"invert", {{"invert.intensity", 0.6f}}},
        {"strobe", {{"strobe.speed", 0.3f}, {"strobe.dutyCycle", 0.1f}}},
        {"rgbSplit", {{"rgbsplit.amount", 0.6f}, {"rgbsplit.angle", 0.1f}}},
        {"colorWash",
         {{"colorwash.hue", 0.6f}, {"colorwash.saturation", 0.8f}, {"colorwash.intensity", 0.7f}}},
        {"hueShift", {{"hueshift.shift", 0.3f}}},
        {"zoom", {{"zoom.amount", 0.4f}, {"zoom.centerX", 0.3f}, {"zoom.centerY", 0.6f}}},
        {"mirror", {{"mirror.mode", 0.2f}, {"mirror.offset", 0.4f}}},
        {"pixelate", {{"pixelate.blockSize", 0.6f}}},
        {"scanLines",
         {{"scanlines.density", 0.3f}, {"scanlines.intensity", 0.8f}, {"scanlines.speed", 0.2f}}},
        {"glitch", {{"glitch.intensity", 0.8f}, {"glitch.blockHeight", 0.3f}}},
        {"filmGrain", {{"grain.intensity", 0.7f}, {"grain.size", 0.2f}}},
        {"vignette", {{"vignette.intensity", 0.9f}, {"vignette.radius", 0.2f}}},
        {"kaleidoscope", {{"kaleidoscope.segments", 0.3f}, {"kaleidoscope.rotation", 0.2f}}},
    };
    // The eleven impact effects share the same three parameters, with IDs built from the effect
    // ID, such as smear.phase. Their intensity defaults to 0, so they are given a hit of strength
    // 0.8 that has run to phase 0.3. With the thirteen above this makes 24 settings.
    for (const QString impact :
         {"subdrop", "shockwave", "whiteout", "zoompunch", "glitchslam", "spinkick", "bassshake",
          "chromapulse", "lightning", "vortex", "smear"})
        settings.push_back({impact,
                            {{impact + ".scale", 0.8f},
                             {impact + ".intensity", 0.8f},
                             {impact + ".phase", 0.3f}}});
    return settings;
}

// A picture that shows something: not one flat colour, not black, not white.
void expectAPicture(const QImage& picture, const std::string& what) {
    // Three separate checks, because a failure can take several forms: a flat grey has an
    // acceptable mean but no spread, while a picture that is nearly black or white can still have
    // some spread.
    EXPECT_GT(PictureMeasure::lumaSpread(picture), 4.0) << what << ": one flat colour";
    const double luma = PictureMeasure::meanLuma(picture);
    EXPECT_GT(luma, 8.0) << what << ": blank";
    EXPECT_LT(luma, 247.0) << what << ": white";
}

} // namespace

TEST(EffectShaderTest, WithEveryEffectOffEachFormatShowsItsSourceColours) {
    struct Case {
        const char* name;
        VideoFrameLayout layout;
        bool isVideoRange;
        YCbCrMatrix matrix;
        // The format value the shader is expected to receive: 0 for RGBA, 1 for full range YCbCr
        // and 2 for video range. Bit depth and matrix do not show in it.
        float isYCbCr;
        // The largest accepted error per channel, in steps of 8 bits. The YCbCr cases get more
        // room than RGBA because the colours are rounded on the way there and back.
        int tolerance;
    };
    const Case cases[] = {
        {"RGBA", VideoFrameLayout::Rgba, false, YCbCrMatrix::bt709, 0, 1},
        {"8-bit full range BT.601", VideoFrameLayout::Nv12, false, YCbCrMatrix::bt601, 1, 3},
        {"8-bit video range BT.709", VideoFrameLayout::Nv12, true, YCbCrMatrix::bt709, 2, 3},
        {"10-bit video range BT.2020", VideoFrameLayout::P010, true, YCbCrMatrix::bt2020, 2, 2},
        {"10-bit full range BT.709", VideoFrameLayout::P010, false, YCbCrMatrix::bt709, 1, 2},
        {"10-bit in the low bits, video range BT.709", VideoFrameLayout::P010LowBits, true,
         YCbCrMatrix::bt709, 2, 2},
    };
    // The upper 18 rows take one colour and the lower 18 the other, so a picture drawn upside down
    // fails as well as one with wrong colours.
    const QColor top(200, 60, 30), bottom(20, 180, 230);
    QImage image(64, 36, QImage::Format_RGBA8888);
    image.fill(top);
    for (int y = 18; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, bottom);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is twice the size of the frame with the same aspect, so nothing is cropped
        // and target row 66 shows frame row 33.
        ShaderBench bench({128, 72},
                          StillTextureSource::picture(image, c.layout, c.isVideoRange, c.matrix));
        const QImage picture = bench.render();
        // Read after the render, which is what fills in the block.
        EXPECT_EQ(bench.renderer->effectData().isYCbCr, c.isYCbCr);
        // The colours meet at target row 36. Rows 6 and 66 both lie 30 rows or so away from it,
        // where neither filtering nor shared chroma samples can mix the two.
        for (const auto& [y, colour] : {std::pair(6, top), std::pair(66, bottom)}) {
            const auto drawn = rgb(picture, 20, y);
            const int expected[] = {colour.red(), colour.green(), colour.blue()};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(drawn[size_t(channel)], expected[channel], c.tolerance)
                    << "row " << y << " channel " << channel;
        }
    }
}

TEST(EffectShaderTest, InvertOnGivesTheInvertedColour) {
    QImage image(32, 18, QImage::Format_RGBA8888);
    image.fill(QColor(200, 60, 30));
    ShaderBench bench({64, 36}, StillTextureSource::picture(image));
    bench.switchOn("invert");
    // The intensity defaults to 1, so each channel becomes 255 minus itself: 200 gives 55, 60
    // gives 195 and 30 gives 225. The comparison is exact, without a tolerance.
    EXPECT_EQ(rgb(bench.render(), 10, 10), (std::vector<int>{55, 195, 225}));
}

TEST(EffectShaderTest, EachEffectChangesThePictureAndStillShowsOne) {
    ShaderBench bench({96, 54}, patternPicture());
    // A quarter of a second after the renderer's creation: the strobe is between flashes.
    bench.clock.time = 50.25;
    // Taken after the clock is set, so that the reference and all later pictures belong to the
    // same moment and any difference comes from the effect.
    const QImage untouched = bench.render();
    expectAPicture(untouched, "passthrough");
    for (const EffectSetting& setting : sweepSettings()) {
        SCOPED_TRACE(setting.effectID.toStdString());
        bench.manager->effectWithID(setting.effectID)->reset();
        for (const auto& [parameter, value] : setting.values)
            bench.set(parameter, value);
        // Has to follow the reset above, which assigns the on switch along with the parameters.
        bench.switchOn(setting.effectID);
        const QImage picture = bench.render();
        // An effect that runs but leaves the picture as it is would pass the check below; this one
        // catches it.
        EXPECT_GT(PictureMeasure::meanDifference(picture, untouched), 2.0) << "no change";
        expectAPicture(picture, setting.effectID.toStdString());
        // Switches the effect off again, so that the next one is drawn alone.
        bench.manager->effectWithID(setting.effectID)->reset();
    }
    // An exact match at the end shows that resetting leaves nothing of the effects behind.
    EXPECT_EQ(PictureMeasure::meanDifference(bench.render(), untouched), 0.0);
}

TEST(EffectShaderTest, EveryEffectDrawsTheSamePictureWithItsOwnProgramAsWithTheGeneralOne) {
    // Each effect alone over an RGBA picture; none and all over an NV12 one (fewer sets than the
    // programs the process keeps). Each test case runs in a process of its own, so no set has a
    // program of its own before the case asks for it.
    for (const VideoFrameLayout layout : {VideoFrameLayout::Rgba, VideoFrameLayout::Nv12}) {
        // The format is part of the key, so the same set of effects needs one program for RGBA and
        // another for NV12.
        const bool isRgba = layout == VideoFrameLayout::Rgba;
        SCOPED_TRACE(isRgba ? "RGBA" : "NV12");
        ShaderBench bench({96, 54}, StillTextureSource::picture(
                                        StillTextureSource::testPattern({96, 54}), layout));
        // The clock is not moved again, so the pictures before and after the build may not differ
        // by even one step.
        bench.clock.time = 50.25;
        auto& programs = *SharedRenderObjects::instance().effectPrograms();
        // The first frame of a new set of effects is drawn with the general program, the frames
        // after its own program is built with that one.
        const auto expectTheSamePictureFromBoth = [&](const std::string& what) {
            // Works out the key the renderer is about to ask for, from the same manager and with
            // the same builder. The key has to be made after the effects are set and before the
            // frame is drawn.
            EffectUniforms block;
            EffectUniformsBuilder::buildUniforms(*bench.manager, block);
            const auto key = EffectProgramKey::of(block, !isRgba, false);
            // If the variant were there already, both pictures would come from it and the
            // comparison would prove nothing.
            ASSERT_FALSE(programs.hasVariant(key)) << what;
            // This render does two things: it gives the reference picture from the general
            // program, and its request starts the build that is waited for next.
            const QImage general = bench.render();
            ASSERT_TRUE(waitUntil([&] { return programs.hasVariant(key); })) << what;
            // The variant exists by now, so this second render goes through it.
            EXPECT_EQ(PictureMeasure::meanDifference(bench.render(), general), 0.0) << what;
        };
        const auto switchOn = [&](const EffectSetting& setting) {
            for (const auto& [parameter, value] : setting.values)
                bench.set(parameter, value);
            bench.switchOn(setting.effectID);
        };
        expectTheSamePictureFromBoth("every effect off");
        // The RGBA pass asks for 26 programs, 24 single effects plus none and all, and the NV12
        // pass for 2 more. A cache capacity below 28 would make a wait run out, while the cache's
        // own test needs the capacity to stay below 36.
        if (isRgba)
            for (const EffectSetting& setting : sweepSettings()) {
                switchOn(setting);
                expectTheSamePictureFromBoth(setting.effectID.toStdString());
                // Leaves a manager with all effects off, so that each key holds one effect only.
                // The loop below skips the reset on purpose, to pile all effects up.
                bench.manager->effectWithID(setting.effectID)->reset();
            }
        for (const EffectSetting& setting : sweepSettings())
            switchOn(setting);
        expectTheSamePictureFromBoth("every effect on");
    }
}

TEST(EffectShaderTest, NoSettingBlanksOrWhitensThePicture) {
    ShaderBench bench({64, 36}, patternPicture());
    // Each parameter of each effect across its range and beyond it, the others at their
    // defaults; an impact effect at full intensity mid-hit unless its own value is swept.
    for (const QString& effectID : EffectManager::effectIDs()) {
        // These two are not drawn by the effect shader, so sweeping them would only render the
        // plain picture again.
        if (effectID == "particles" || effectID == "camera")
            continue;
        const auto effect = bench.manager->effectWithID(effectID);
        for (const EffectParameter& parameter : effect->parameters()) {
            // The values -1 and 2 lie outside the range of 0 to 1 and stand for what automation or
            // an overlay may add up to.
            for (float value : {-1.0f, 0.0f, 0.3f, 0.5f, 0.7f, 1.0f, 2.0f}) {
                // Resetting inside the innermost loop puts the other parameters back to their
                // defaults before each value.
                effect->reset();
                // Both IDs are needed to tell an impact effect: invert, glitch and vignette have
                // an intensity as well, but no phase.
                if (bench.manager->parameterCache().contains(effectID + ".intensity") &&
                    bench.manager->parameterCache().contains(effectID + ".phase")) {
                    bench.set(effectID + ".intensity", 1);
                    bench.set(effectID + ".phase", 0.5f);
                }
                // Comes after the two lines above, so that a swept intensity or phase replaces the
                // value just set there.
                parameter.value.set(value);
                effect->setIsOn(true);
                expectAPicture(
                    bench.render(),
                    QStringLiteral("%1 = %2").arg(parameter.id).arg(value).toStdString());
            }
        }
        // The last value leaves the effect switched on. Without this reset it would be mixed into
        // the pictures of the effects that follow.
        effect->reset();
    }
}

TEST(EffectShaderTest, TheFrameCoversTheTargetWithItsAspectKept) {
    struct Case {
        QSize frame, target;
        // The share of the frame that stays visible along each axis. One of the two is 1 and the
        // other shrinks, because the frame fills the target and its overhang is cut off evenly on
        // both sides.
        float scaleX, scaleY;
    };
    // The sizes of a 1440 by 1080 frame in a 1920 by 1080 drawable, a 1920 by 1080 frame in a
    // 1280 by 1024 drawable and a frame of the drawable's own aspect, scaled down by ten.
    const Case cases[] = {
        {{144, 108}, {192, 108}, 1.0f, 0.75f},
        {{192, 108}, {160, 128}, 0.703125f, 1.0f},
        {{96, 54}, {192, 108}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width());
        // Stripes of 10 rows, each its own grey, to see which rows show.
        QImage image(c.frame, QImage::Format_RGBA8888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor::fromRgb((y / 10) * 20, 0, (x / 10) * 20));
        ShaderBench bench(c.target, StillTextureSource::picture(image));
        const QImage picture = bench.render();
        // The scales are read after the render, since they are worked out from the frame and
        // target sizes when a frame is drawn.
        EXPECT_NEAR(bench.renderer->effectData().scaleX, c.scaleX, 1e-3);
        EXPECT_NEAR(bench.renderer->effectData().scaleY, c.scaleY, 1e-3);
        // The target's top row shows the frame's row (1 - scaleY) / 2 of the way down, and its
        // left column the frame's column (1 - scaleX) / 2 of the way across.
        const int frameRow = int((1 - c.scaleY) / 2 * c.frame.height() + 0.5);
        // For the second case this is 0.1484375 * 192 = 28.5, rounded to column 29. That column
        // lies in stripe 2, so a blue value of 40 is expected at the left edge.
        const int frameColumn = int((1 - c.scaleX) / 2 * c.frame.width() + 0.5);
        // The tolerance of 20 is one stripe, which leaves room for the corner pixel falling just
        // across a stripe's border.
        EXPECT_NEAR(rgb(picture, 0, 0)[0], (frameRow / 10) * 20, 20);
        EXPECT_NEAR(rgb(picture, 0, 0)[2], (frameColumn / 10) * 20, 20);
    }
}

TEST(EffectShaderTest, AValueAtEachIndexOfTheBlockReachesTheShaderAtThatIndex) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto* gl = context.gl();
    // Every named field of the block with its float index on the C++ side.
#define FIELD(name) std::pair<const char*, size_t>(#name, field(#name))
    const std::pair<const char*, size_t> fields[] = {FIELD(scaleX),
                                                     FIELD(scaleY),
                                                     FIELD(time),
                                                     FIELD(isYCbCr),
                                                     FIELD(invertIsOn),
                                                     FIELD(invertIntensity),
                                                     FIELD(strobeIsOn),
                                                     FIELD(strobeSpeed),
                                                     FIELD(strobeDutyCycle),
                                                     FIELD(rgbSplitIsOn),
                                                     FIELD(rgbSplitAmount),
                                                     FIELD(rgbSplitAngle),
                                                     FIELD(colorWashIsOn),
                                                     FIELD(colorWashHue),
                                                     FIELD(colorWashSaturation),
                                                     FIELD(colorWashIntensity),
                                                     FIELD(hueShiftIsOn),
                                                     FIELD(hueShiftAmount),
                                                     FIELD(zoomIsOn),
                                                     FIELD(zoomAmount),
                                                     FIELD(zoomCenterX),
                                                     FIELD(zoomCenterY),
                                                     FIELD(mirrorIsOn),
                                                     FIELD(mirrorMode),
                                                     FIELD(mirrorOffset),
                                                     FIELD(pixelateIsOn),
                                                     FIELD(pixelateBlockSize),
                                                     FIELD(scanLinesIsOn),
                                                     FIELD(scanLinesDensity),
                                                     FIELD(scanLinesIntensity),
                                                     FIELD(scanLinesSpeed),
                                                     FIELD(glitchIsOn),
                                                     FIELD(glitchIntensity),
                                                     FIELD(glitchBlockHeight),
                                                     FIELD(grainIsOn),
                                                     FIELD(grainIntensity),
                                                     FIELD(grainSize),
                                                     FIELD(vignetteIsOn),
                                                     FIELD(vignetteIntensity),
                                                     FIELD(vignetteRadius),
                                                     FIELD(kaleidoscopeIsOn),
                                                     FIELD(kaleidoscopeSegments),
                                                     FIELD(kaleidoscopeRotation),
                                                     FIELD(subdropIsOn),
                                                     FIELD(subdropIntensity),
                                                     FIELD(subdropPhase),
                                                     FIELD(subdropScale),
                                                     FIELD(shockwaveIsOn),
                                                     FIELD(shockwaveIntensity),
                                                     FIELD(shockwavePhase),
                                                     FIELD(shockwaveScale),
                                                     FIELD(whiteoutIsOn),
                                                     FIELD(whiteoutIntensity),
                                                     FIELD(whiteoutPhase),
                                                     FIELD(whiteoutScale),
                                                     FIELD(zoompunchIsOn),
                                                     FIELD(zoompunchIntensity),
                                                     FIELD(zoompunchPhase),
                                                     FIELD(zoompunchScale),
                                                     FIELD(glitchslamIsOn),
                                                     FIELD(glitchslamIntensity),
                                                     FIELD(glitchslamPhase),
                                                     FIELD(glitchslamScale),
                                                     FIELD(spinkickIsOn),
                                                     FIELD(spinkickIntensity),
                                                     FIELD(spinkickPhase),
                                                     FIELD(spinkickScale),
                                                     FIELD(bassshakeIsOn),
                                                     FIELD(bassshakeIntensity),
                                                     FIELD(bassshakePhase),
                                                     FIELD(bassshakeScale),
                                                     FIELD(chromapulseIsOn),
                                                     FIELD(chromapulseIntensity),
                                                     FIELD(chromapulsePhase),
                                                     FIELD(chromapulseScale),
                                                     FIELD(lightningIsOn),
                                                     FIELD(lightningIntensity),
                                                     FIELD(lightningPhase),
                                                     FIELD(lightningScale),
                                                     FIELD(vortexIsOn),
                                                     FIELD(vortexIntensity),
                                                     FIELD(vortexPhase),
                                                     FIELD(vortexScale),
                                                     FIELD(smearIsOn),
                                                     FIELD(smearIntensity),
                                                     FIELD(smearPhase),
                                                     FIELD(smearScale)};
#undef FIELD
    // With the four pads and the reserved field this accounts for all 92 floats. A new field in
    // the block has to be added to the list above, or its position would go unchecked.
    ASSERT_EQ(std::size(fields), 87u) << "every field but the four pads and the reserved one";

    // A probe with the effect shader's own block declaration copies what it reads: first every
    // index, then every named field.
    QByteArray probe = "#version 430 core\n#include \"effect_uniforms.glsl\"\n"
                       "layout(local_size_x = 1) in;\n"
                       "layout(std430, binding = 1) buffer Result { float values[]; };\n"
                       "void main() {\n"
                       "    for (int i = 0; i < 92; ++i) values[i] = EFFECT_FLOAT(i);\n";
    // Adds one assignment per field, placed behind the 92 indexed copies. The first line reads
    // "values[92] = scaleX;", and the last one writes values[178].
    for (size_t index = 0; index < std::size(fields); ++index)
        probe += QByteArray("    values[") + QByteArray::number(qulonglong(92 + index)) +
                 "] = " + fields[index].first + ";\n";
    probe += "}\n";
    QString error;
    // The text of the block declaration is handed in under the name used by the include line, so
    // the probe compiles against the generated declaration itself and not a copy that could fall
    // behind.
    const auto expanded = ShaderLibrary::expandIncludes(
        probe, &error, {{EffectCatalogue::glslBlockFileName, EffectCatalogue::glslBlock()}});
    ASSERT_TRUE(expanded) << error.toStdString();
    // The program is declared after the context and is therefore destroyed before it, while its GL
    // object can still be deleted.
    auto program = ShaderProgram::build({{"block_probe.comp", *expanded}}, &error);
    ASSERT_TRUE(program) << error.toStdString();

    float block[EffectUniforms::floatCount];
    // Each float gets a value of its own, from 1000 to 1091, so a wrong result tells which index
    // was read instead. Whole numbers of this size are exact in a float, and none of them is 0.
    for (size_t index = 0; index < EffectUniforms::floatCount; ++index)
        block[index] = 1000.0f + float(index);
    GLuint buffers[2] = {};
    gl->glGenBuffers(2, buffers);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffers[0]);
    // The size is taken from EffectUniforms while the data comes from the plain array, so this
    // upload relies on the struct being nothing but floatCount floats in a row.
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof(EffectUniforms), block, GL_STATIC_DRAW);
    // 92 values read by index and 87 read by name make 179.
    const size_t resultCount = 92 + std::size(fields);
    // Binding point 1 has to match the layout of the Result buffer in the probe's source.
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, buffers[1]);
    // An array of floats takes 4 bytes per element under std430, so 179 values need 716 bytes and
    // can be read straight into a vector of floats.
    gl->glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(resultCount * 4), nullptr,
                     GL_STATIC_READ);
    gl->glUseProgram(program->id());
    // One work group with a local size of 1 runs main exactly once, so no two invocations write to
    // the same element.
    gl->glDispatchCompute(1, 1, 1);
    // Shader writes to a storage buffer are not ordered with later buffer commands by themselves.
    // This barrier makes them visible to the read by glGetBufferSubData below.
    gl->glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    std::vector<float> result(resultCount);
    gl->glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, GLsizeiptr(resultCount * 4), result.data());
    // The first part checks the layout of the block as such: a float array with the wrong stride
    // would fail from the second index on.
    for (size_t index = 0; index < 92; ++index)
        EXPECT_EQ(result[index], 1000.0f + float(index)) << "index " << index;
    // The second part checks the names: a field has to hold 1000 plus its C++ index. Two fields
    // swapped in the shader's declaration pass the first loop and are caught here, with the
    // field's name in the message.
    for (size_t index = 0; index < std::size(fields); ++index)
        EXPECT_EQ(result[92 + index], 1000.0f + float(fields[index].second)) << fields[index].first;
    gl->glDeleteBuffers(2, buffers);
}
