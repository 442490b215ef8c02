/*
 * Checks that the effect manager owns one instance of each effect, finds effects and parameters by
 * exact ID, and counts changes. Writes reach an effect either through its own setters or through
 * the parameter cache, whose bindings act on the same stored values; both ways emit willChange and
 * then raise the tick, unless a batch is under way. The MIDI and choreography overlays lie beside
 * the effects: they are replaced as a whole and leave the tick alone. The tests build their own
 * manager over a temporary settings store, so no state passes from one to the next.
 */
#include "render/EffectManager.h"
#include "render/CameraPresetManager.h"
#include "support/EffectFields.h"
#include "support/TemporaryDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Every parameter of every effect, in the fixed effect order and each effect's list order.
struct ParameterRow {
    // The ID of the owning effect, which is not always the prefix of the parameter ID: rgbSplit
    // owns rgbsplit.amount and filmGrain owns grain.size.
    const char* effectID;
    const char* parameterID;
    const char* label;
    // Compared for exact equality with the value a new manager holds, so it has to be the same
    // float literal as the effect's own default.
    float defaultValue;
};

// The rows are read in sequence by a single running index, so a row out of place makes the
// comparisons after it fail too. A new parameter needs a row here at its place within its effect,
// and the totals in the test below need changing with it.
const ParameterRow parameterTable[] = {
    {"invert", "invert.intensity", "Intensity", 1.0f},
    {"strobe", "strobe.speed", "Speed", 0.5f},
    {"strobe", "strobe.dutyCycle", "Duty Cycle", 0.5f},
    {"rgbSplit", "rgbsplit.amount", "Amount", 0.0f},
    {"rgbSplit", "rgbsplit.angle", "Angle", 0.0f},
    {"colorWash", "colorwash.hue", "Hue", 0.0f},
    {"colorWash", "colorwash.saturation", "Saturation", 1.0f},
    {"colorWash", "colorwash.intensity", "Intensity", 0.5f},
    {"hueShift", "hueshift.shift", "Shift", 0.0f},
    {"zoom", "zoom.amount", "Amount", 0.0f},
    {"zoom", "zoom.centerX", "Center X", 0.5f},
    {"zoom", "zoom.centerY", "Center Y", 0.5f},
    {"mirror", "mirror.mode", "Mode", 0.0f},
    {"mirror", "mirror.offset", "Offset", 0.5f},
    {"pixelate", "pixelate.blockSize", "Block Size", 0.0f},
    {"scanLines", "scanlines.density", "Density", 0.5f},
    {"scanLines", "scanlines.intensity", "Intensity", 0.5f},
    {"scanLines", "scanlines.speed", "Scroll", 0.0f},
    {"glitch", "glitch.intensity", "Intensity", 0.0f},
    {"glitch", "glitch.blockHeight", "Block Height", 0.5f},
    {"filmGrain", "grain.intensity", "Intensity", 0.0f},
    {"filmGrain", "grain.size", "Size", 0.5f},
    {"vignette", "vignette.intensity", "Intensity", 0.5f},
    {"vignette", "vignette.radius", "Radius", 0.5f},
    {"kaleidoscope", "kaleidoscope.segments", "Segments", 0.5f},
    {"kaleidoscope", "kaleidoscope.rotation", "Rotation", 0.0f},
    {"particles", "particles.style", "Style", 0.0f},
    {"particles", "particles.density", "Density", 0.3f},
    {"particles", "particles.speed", "Speed", 0.4f},
    {"particles", "particles.size", "Size", 0.3f},
    {"particles", "particles.colorMode", "Color", 0.0f},
    {"particles", "particles.opacity", "Opacity", 0.7f},
    {"camera", "camera.mode", "Mode", 0.0f},
    {"camera", "camera.threshold", "Threshold", 0.5f},
    {"camera", "camera.opacity", "Opacity", 0.7f},
    {"camera", "camera.param1", "Color", 0.0f},
    {"camera", "camera.param2", "Range", 0.5f},
    {"camera", "camera.flip", "Flip", 1.0f},
    {"subdrop", "subdrop.scale", "Scale", 0.6f},
    {"subdrop", "subdrop.intensity", "Intensity", 0.0f},
    {"subdrop", "subdrop.phase", "Phase", 0.0f},
    {"shockwave", "shockwave.scale", "Scale", 0.5f},
    {"shockwave", "shockwave.intensity", "Intensity", 0.0f},
    {"shockwave", "shockwave.phase", "Phase", 0.0f},
    {"whiteout", "whiteout.scale", "Scale", 0.7f},
    {"whiteout", "whiteout.intensity", "Intensity", 0.0f},
    {"whiteout", "whiteout.phase", "Phase", 0.0f},
    {"zoompunch", "zoompunch.scale", "Scale", 0.5f},
    {"zoompunch", "zoompunch.intensity", "Intensity", 0.0f},
    {"zoompunch", "zoompunch.phase", "Phase", 0.0f},
    {"glitchslam", "glitchslam.scale", "Scale", 0.6f},
    {"glitchslam", "glitchslam.intensity", "Intensity", 0.0f},
    {"glitchslam", "glitchslam.phase", "Phase", 0.0f},
    {"spinkick", "spinkick.scale", "Scale", 0.5f},
    {"spinkick", "spinkick.intensity", "Intensity", 0.0f},
    {"spinkick", "spinkick.phase", "Phase", 0.0f},
    {"bassshake", "bassshake.scale", "Scale", 0.6f},
    {"bassshake", "bassshake.intensity", "Intensity", 0.0f},
    {"bassshake", "bassshake.phase", "Phase", 0.0f},
    {"chromapulse", "chromapulse.scale", "Scale", 0.6f},
    {"chromapulse", "chromapulse.intensity", "Intensity", 0.0f},
    {"chromapulse", "chromapulse.phase", "Phase", 0.0f},
    {"lightning", "lightning.scale", "Scale", 0.7f},
    {"lightning", "lightning.intensity", "Intensity", 0.0f},
    {"lightning", "lightning.phase", "Phase", 0.0f},
    {"vortex", "vortex.scale", "Scale", 0.55f},
    {"vortex", "vortex.intensity", "Intensity", 0.0f},
    {"vortex", "vortex.phase", "Phase", 0.0f},
    {"smear", "smear.scale", "Scale", 0.55f},
    {"smear", "smear.intensity", "Intensity", 0.0f},
    {"smear", "smear.phase", "Phase", 0.0f},
};

// Writes a parameter the way automation does: through the parameter cache.
void write(const EffectManager& manager, const char* parameterID, float value) {
    // The lookup gives a const iterator, yet set still changes the effect: the binding stored in
    // the cache writes through to the parameter and the map itself stays as it is.
    const auto binding = manager.parameterCache().constFind(parameterID);
    // A fatal assertion in a helper leaves only the helper. The calling test goes on after an
    // unknown ID, without the write.
    ASSERT_NE(binding, manager.parameterCache().cend()) << parameterID;
    binding->set(value);
}

} // namespace

TEST(EffectManagerTest, HoldsTheSeventyOneParametersInTheFixedOrder) {
    // Declared before the manager, so that it is destroyed after it and the store outlives the
    // manager built on it.
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    ASSERT_EQ(std::size(parameterTable), size_t(71));
    ASSERT_EQ(manager.parameterCache().size(), 71);
    ASSERT_EQ(manager.effects().size(), size_t(26));

    QStringList effectOrder;
    // Runs on across the effects without being reset, which ties the order of the effects and the
    // order of the parameters within them to one table.
    size_t row = 0;
    for (size_t position = 0; position < manager.effects().size(); ++position) {
        const QString effectID = EffectManager::effectIDs()[position];
        const std::shared_ptr<VideoEffect>& effect = manager.effects()[position];
        effectOrder.append(effectID);
        // Compares shared pointers, so the lookup has to return the very object in the list and
        // not an equal copy.
        EXPECT_EQ(manager.effectWithID(effectID), effect) << effectID.toStdString();
        EXPECT_FALSE(effect->isOn());
        int parameterPosition = 0;
        for (const EffectParameter& parameter : effect->parameters()) {
            // Stops before the table is read past its end if the effects hold more parameters than
            // it has rows. The opposite case, too few parameters, is caught by the check of row
            // after the loops.
            ASSERT_LT(row, std::size(parameterTable));
            const ParameterRow& expected = parameterTable[row++];
            SCOPED_TRACE(expected.parameterID);
            EXPECT_EQ(effectID, expected.effectID);
            EXPECT_EQ(parameter.id, expected.parameterID);
            EXPECT_EQ(parameter.name, expected.label);
            // The default has to be checked before the cached binding writes to the parameter
            // below.
            EXPECT_EQ(parameter.value.get(), expected.defaultValue);
            // The cached binding acts on the same parameter of the same effect.
            const auto cached = manager.parameterCache().constFind(parameter.id);
            ASSERT_NE(cached, manager.parameterCache().cend());
            // Since row has already moved on, the first parameter gets 1.125 and the last 71.125.
            // Each value occurs once, so a binding that acts on the wrong parameter shows up. The
            // values lie above 1, which also shows that a write through the cache is not clamped.
            cached->set(0.125f + row);
            EXPECT_EQ(effect->parameterValue(parameterPosition), 0.125f + row);
            ++parameterPosition;
        }
    }
    EXPECT_EQ(row, std::size(parameterTable));
    EXPECT_EQ(effectOrder,
              QStringList({"invert",    "strobe",    "rgbSplit",     "colorWash", "hueShift",
                           "zoom",      "mirror",    "pixelate",     "scanLines", "glitch",
                           "filmGrain", "vignette",  "kaleidoscope", "particles", "camera",
                           "subdrop",   "shockwave", "whiteout",     "zoompunch", "glitchslam",
                           "spinkick",  "bassshake", "chromapulse",  "lightning", "vortex",
                           "smear"}));
}

TEST(EffectManagerTest, LooksEffectsAndParametersUpByTheirExactIDs) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    EXPECT_EQ(manager.effectWithID("zoompunch").get(), &manager.effect<ZoomPunchEffect>());
    EXPECT_EQ(manager.effectWithID("particles").get(), &manager.effect<ParticlesOverlayEffect>());
    EXPECT_EQ(manager.effectWithID("camera").get(), &manager.effect<CameraOverlayEffect>());
    EXPECT_EQ(manager.effectWithID("rgbSplit").get(), &manager.effect<RGBSplitEffect>());
    // These differ from real IDs only in case or a space, or are no effect ID at all: "grain" is
    // the prefix of the film grain parameters, while the effect itself is called filmGrain.
    for (const char* unknown : {"zoomPunch", "rgbsplit", "Invert", "", " invert", "grain"})
        EXPECT_EQ(manager.effectWithID(unknown), nullptr) << unknown;
    // The cache keys on the parameter's own prefix, so filmGrain.size is unknown although the
    // effect filmGrain has a size; its key is grain.size. The on switch is not a parameter, hence
    // no invert.isOn.
    for (const char* unknown : {"filmGrain.size", "filmgrain.size", "RGBSplit.amount",
                                "zoom.Amount", "zoom.centerx", "invert.isOn", ""})
        EXPECT_FALSE(manager.parameterCache().contains(unknown)) << unknown;
}

TEST(EffectManagerTest, StartsWithNothingChangedOrRequested) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    // Building the effects with their defaults must not count as a change, or a new manager would
    // start above 0.
    EXPECT_EQ(manager.tick(), 0);
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
    EXPECT_EQ(manager.choreographyOverlay(), MidiEffectOverlay::zero());
    EXPECT_TRUE(manager.midiActiveEffectIDs().isEmpty());
    EXPECT_FALSE(manager.isBatchUpdating());
    EXPECT_EQ(manager.cameraPresetManager().storageKey(), "CameraOverlay.userPresets.v1");
}

TEST(EffectManagerTest, EveryEffectChangeRaisesTheTickUnlessABatchIsUnderWay) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    QSignalSpy willChange(&manager, &EffectManager::willChange);
    qint64 tickSeenByObserver = -1;
    // The lambda runs inside the emission, on the same thread, so it records the tick at the
    // moment the signal is sent and not after the write has finished.
    QObject::connect(&manager, &EffectManager::willChange,
                     [&] { tickSeenByObserver = manager.tick(); });

    write(manager, "zoom.amount", 0.7f);
    EXPECT_EQ(manager.effect<ZoomEffect>().amount(), 0.7f);
    EXPECT_EQ(manager.tick(), 1);
    EXPECT_EQ(tickSeenByObserver, 0); // the manager publishes before its tick changes

    manager.effect<InvertEffect>().setIsOn(true);
    EXPECT_EQ(manager.tick(), 2);
    manager.effect<CameraOverlayEffect>().setMode(0.5f);
    EXPECT_EQ(manager.tick(), 3);
    // The on switch and the scale, intensity and phase are each assigned, which takes the tick
    // from 3 to 7. They already held their defaults, so an assignment counts even when the value
    // stays the same.
    manager.effect<SmearEffect>().reset(); // four assignments
    EXPECT_EQ(manager.tick(), 7);
    EXPECT_EQ(willChange.count(), 7);

    // During a batch the values still change at once; only the signal and the tick are held back.
    manager.setIsBatchUpdating(true);
    write(manager, "zoom.amount", 0.2f);
    manager.effect<VortexEffect>().setIsOn(true);
    EXPECT_EQ(manager.effect<ZoomEffect>().amount(), 0.2f);
    EXPECT_TRUE(manager.effect<VortexEffect>().isOn());
    EXPECT_EQ(manager.tick(), 7);
    manager.setIsBatchUpdating(false);
    // The effect is already on from the batch, and setting it again still counts. The tick goes
    // from 7 to 8 and no further, so the two changes made during the batch are not made up for
    // when it ends.
    manager.effect<VortexEffect>().setIsOn(true);
    EXPECT_EQ(manager.tick(), 8);
    EXPECT_EQ(willChange.count(), 8);
}

TEST(EffectManagerTest, OverlaysAreStoredWhole) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    MidiEffectOverlay overlay;
    overlay[slot("zoomIsOn")] = 1;
    overlay[slot("smearPhase")] = 0.25f;
    // A negative value has to come back as it was stored, so the manager does not limit overlay
    // fields to the range from 0 to 1.
    overlay[slot("invertIntensity")] = -0.5f;
    manager.setMidiOverlay(overlay);
    EXPECT_EQ(manager.midiOverlay(), overlay);
    EXPECT_EQ(manager.choreographyOverlay(), MidiEffectOverlay::zero());
    manager.setChoreographyOverlay(overlay);
    // Clearing one overlay after both held the same values shows that they are stored apart and
    // not as one shared value.
    manager.setMidiOverlay(MidiEffectOverlay::zero());
    EXPECT_EQ(manager.choreographyOverlay(), overlay);
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
    EXPECT_EQ(manager.tick(), 0); // overlays are not effect changes

    manager.setMidiActiveEffectIDs({"zoom", "smear"});
    EXPECT_EQ(manager.midiActiveEffectIDs(), QSet<QString>({"zoom", "smear"}));
}

TEST(EffectManagerTest, CapturesTheStateOfOneEffect) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    manager.effect<GlitchEffect>().setIsOn(true);
    // Only one of the two parameters is written. The captured map has to hold the untouched block
    // height too, at its default of 0.5, so that a state describes the effect completely.
    write(manager, "glitch.intensity", 0.4f);
    const auto glitch = manager.captureState("glitch");
    ASSERT_TRUE(glitch);
    EXPECT_EQ(glitch->effectID, "glitch");
    EXPECT_TRUE(glitch->isOn);
    EXPECT_EQ(glitch->parameterValues,
              (QMap<QString, float>{{"glitch.intensity", 0.4f}, {"glitch.blockHeight", 0.5f}}));
    // Index 9 is the tenth place in the manager's effect order, counting invert as 0, which is
    // where glitch stands. Inserting an effect before it moves this index.
    EXPECT_EQ(manager.captureSnapshot().effects[9].parameterValues, glitch->parameterValues);
    // An unknown ID, or a known one in the wrong case, gives an empty optional instead of a state
    // with no values.
    EXPECT_FALSE(manager.captureState("laser"));
    EXPECT_FALSE(manager.captureState("Glitch"));
}

TEST(EffectManagerTest, ListsTheEffectsOfACategoryInTheCategorysOrder) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    // Collects the IDs in the order returned and checks on the way that the effect paired with an
    // ID is the one the manager finds under it.
    const auto ids = [&](EffectCategory category) {
        QStringList list;
        for (const auto& [effectID, effect] : manager.effectsInCategory(category)) {
            list.append(effectID);
            EXPECT_EQ(effect, manager.effectWithID(effectID));
        }
        return list;
    };
    // The manager itself holds glitch before filmGrain and vignette. Here glitch comes last, which
    // shows that the order is taken from the category list.
    EXPECT_EQ(ids(EffectCategory::style),
              QStringList({"scanLines", "filmGrain", "vignette", "glitch"}));
    EXPECT_EQ(ids(EffectCategory::color), QStringList({"invert", "hueShift", "colorWash"}));
    EXPECT_EQ(ids(EffectCategory::overlay), QStringList({"particles", "camera"}));
    EXPECT_EQ(ids(EffectCategory::impact).size(), 11);
    EXPECT_EQ(ids(EffectCategory::impact).front(), "subdrop");
}

TEST(EffectManagerTest, TwoManagersShareNothing) {
    TemporaryDefaults settings;
    EffectManager application(settings.store);
    // Both managers are built on the same store, so separate effect state cannot be explained by
    // separate settings.
    EffectManager editorPreview(settings.store);
    write(application, "zoom.amount", 0.9f);
    application.effect<CameraOverlayEffect>().setIsOn(true);
    EXPECT_EQ(editorPreview.effect<ZoomEffect>().amount(), 0.0f);
    EXPECT_FALSE(editorPreview.effect<CameraOverlayEffect>().isOn());
    EXPECT_EQ(editorPreview.tick(), 0);
    EXPECT_NE(&application.cameraPresetManager(), &editorPreview.cameraPresetManager());
}
