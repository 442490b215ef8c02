/*
 * Checks how the camera overlay effect keeps its mode and its other values. The mode is stored as
 * a float: reading it as a processing mode sorts the float into ranges, while writing a processing
 * mode stores one fixed value for it. The parameter bindings, presets and reset all act on these
 * same values, so the tests change them one way and read them back another. A spy on willChange
 * counts the writes.
 */
#include "render/CameraOverlayEffect.h"
#include "platform/MainThreadDeleter.h"
#include "render/ParticlesOverlayEffect.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using Mode = CameraOverlayEffect::ProcessingMode;

TEST(CameraOverlayEffectTest, ANewEffectIsAnOffSilhouette) {
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    EXPECT_EQ(camera->name(), "Camera");
    EXPECT_FALSE(camera->isOn());
    EXPECT_EQ(camera->processingMode(), Mode::silhouette);
    EXPECT_EQ(camera->flipHorizontal(), 1.0f);
}

// The pairs sit on both sides of each boundary: 0.16 is still a silhouette and 0.17 already edge
// detection. Values outside 0 to 1 fall to the nearest end, so -3 is a silhouette and 7 is raw.
// NaN, for which every less-than comparison is false, reads as raw.
TEST(CameraOverlayEffectTest, ReadsTheModeFromItsFloat) {
    const std::pair<float, Mode> cases[] = {
        {0.16f, Mode::silhouette},  {0.17f, Mode::edgeDetection}, {0.49f, Mode::edgeDetection},
        {0.5f, Mode::chromaKey},    {0.82f, Mode::chromaKey},     {0.83f, Mode::raw},
        {1.0f, Mode::raw},          {-3.0f, Mode::silhouette},    {7.0f, Mode::raw},
        {std::nanf(""), Mode::raw},
    };
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    for (const auto& [value, mode] : cases) {
        camera->setMode(value);
        EXPECT_EQ(camera->processingMode(), mode) << value;
    }
}

TEST(CameraOverlayEffectTest, WritingTheModeStoresItsCanonicalValueOnly) {
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    camera->setThreshold(0.9f);
    QSignalSpy willChange(camera.get(), &VideoEffect::willChange);
    // Silhouette comes last because its value, 0, is also the starting one; after raw has stored
    // 1, a write that did nothing would show.
    const std::pair<Mode, float> cases[] = {{Mode::edgeDetection, 0.33f},
                                            {Mode::chromaKey, 0.66f},
                                            {Mode::raw, 1.0f},
                                            {Mode::silhouette, 0.0f}};
    for (const auto& [mode, value] : cases) {
        camera->setProcessingMode(mode);
        EXPECT_EQ(camera->mode(), value);
        EXPECT_EQ(camera->processingMode(), mode);
    }
    EXPECT_EQ(willChange.count(), 4);
    EXPECT_EQ(camera->threshold(), 0.9f);
    // A value between the canonical ones, as a curve writes it, stays as it is.
    camera->parameters().front().value.set(0.2f);
    EXPECT_EQ(camera->mode(), 0.2f);

    EXPECT_EQ(CameraOverlayEffect::processingModeFromRawValue(2), Mode::chromaKey);
    // Numbers that name no mode give an empty result, not the nearest mode.
    EXPECT_EQ(CameraOverlayEffect::processingModeFromRawValue(4), std::nullopt);
    EXPECT_EQ(CameraOverlayEffect::processingModeFromRawValue(-1), std::nullopt);
}

TEST(CameraOverlayEffectTest, TheFlipBindingChangesTheFlipOnly) {
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    const QList<EffectParameter> parameters = camera->parameters();
    ASSERT_EQ(parameters.size(), 6);
    EXPECT_EQ(parameters.back().id, "camera.flip");
    // The list is a local value, yet its bindings lead back to the effect, so setting one changes
    // the camera itself. The five other values must still be the ones a new effect starts with.
    parameters.back().value.set(0.0f);
    EXPECT_EQ(camera->flipHorizontal(), 0.0f);
    EXPECT_EQ(camera->mode(), 0.0f);
    EXPECT_EQ(camera->threshold(), 0.5f);
    EXPECT_EQ(camera->opacity(), 0.7f);
    EXPECT_EQ(camera->param1(), 0.0f);
    EXPECT_EQ(camera->param2(), 0.5f);
}

TEST(CameraOverlayEffectTest, APresetSetsTheSixValuesAndLeavesTheSwitch) {
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    // Presets are picked by position, so reordering the built-in list would break these tests;
    // this one is "Green Screen".
    const CameraPreset& greenScreen = CameraPreset::builtInPresets()[4];
    QSignalSpy willChange(camera.get(), &VideoEffect::willChange);
    camera->applyPreset(greenScreen);
    // One signal for each of the six values, even for the flip, which goes from 1 to 1.
    EXPECT_EQ(willChange.count(), 6);
    EXPECT_FALSE(camera->isOn());
    EXPECT_EQ(camera->processingMode(), Mode::chromaKey);
    EXPECT_EQ(camera->opacity(), 0.9f);
    EXPECT_EQ(camera->param1(), 0.33f);

    camera->setIsOn(true);
    // Repeated with the effect on, since the first pass could not tell a preset that leaves the
    // switch alone from one that turns it off. The values of this preset, mode 1 and opacity 0.3,
    // are what makePreset copies below.
    camera->applyPreset(CameraPreset::builtInPresets()[6]);
    EXPECT_TRUE(camera->isOn());

    const CameraPreset first = camera->makePreset("Mine");
    const CameraPreset second = camera->makePreset("Mine");
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.name, "Mine");
    EXPECT_EQ(first.mode, 1.0f);
    EXPECT_EQ(first.opacity, 0.3f);
    // Compares the six values without the id, which has to differ between two presets made from
    // the same state.
    EXPECT_EQ(std::tie(first.mode, first.threshold, first.opacity, first.param1, first.param2,
                       first.flipHorizontal),
              std::tie(second.mode, second.threshold, second.opacity, second.param1, second.param2,
                       second.flipHorizontal));
}

TEST(CameraOverlayEffectTest, ResetRestoresEveryValueAndSwitchesOff) {
    const auto camera = makeMainThreadShared<CameraOverlayEffect>();
    camera->applyPreset(CameraPreset::builtInPresets()[2]);
    // Set by hand because the built-in presets all have a flip of 1, the same as the default;
    // without this line the reset of the flip would go untested.
    camera->setFlipHorizontal(0);
    camera->setIsOn(true);
    camera->reset();
    EXPECT_FALSE(camera->isOn());
    EXPECT_EQ(camera->mode(), 0.0f);
    EXPECT_EQ(camera->threshold(), 0.5f);
    EXPECT_EQ(camera->opacity(), 0.7f);
    EXPECT_EQ(camera->param1(), 0.0f);
    EXPECT_EQ(camera->param2(), 0.5f);
    EXPECT_EQ(camera->flipHorizontal(), 1.0f);

    // A second effect with other defaults: its density must return to 0.3 and its opacity to 0.7,
    // not to zero.
    const auto particles = makeMainThreadShared<ParticlesOverlayEffect>();
    particles->setDensity(0.9f);
    particles->setOpacity(0.1f);
    particles->setIsOn(true);
    particles->reset();
    EXPECT_FALSE(particles->isOn());
    EXPECT_EQ(particles->density(), 0.3f);
    EXPECT_EQ(particles->opacity(), 0.7f);
}
