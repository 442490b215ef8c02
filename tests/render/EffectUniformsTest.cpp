/*
 * Checks how an effect manager's state becomes the flat block of floats in EffectUniforms. The
 * builder merges three sources for each field: the effect's own value, the MIDI overlay and the
 * choreography overlay, by a rule that depends on the kind of field. The tests pin the layout and
 * defaults, then the wiring of each overlay field, then the merge rules case by case. The last
 * ones build on a second thread, through a weak or a shared reference, while the main thread
 * writes to the manager or waits for its destruction.
 */
#include "render/EffectManager.h"
#include "render/EffectUniformsBuilder.h"

#include "platform/MainThreadDeleter.h"
#include "support/DestructionWatch.h"
#include "support/EffectFields.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <thread>

namespace {

using Overlay = MidiEffectOverlay;

// The pad float between the basic and the impact effects, and the reserved float after them.
constexpr size_t pad1Index = 43;
constexpr size_t reservedIndex = EffectCatalogue::reservedIndex;
using Block = std::array<float, EffectUniforms::floatCount>;

// The cast compiles only if the struct is exactly as large as floatCount floats, so a field added
// without updating the count is caught at compile time. As an array the block can be compared
// whole and indexed by position.
Block floats(const EffectUniforms& uniforms) {
    return std::bit_cast<Block>(uniforms);
}

// Starts from a new block each time, so frame fields and pads hold their defaults and nothing
// carries over from an earlier build.
EffectUniforms build(const EffectManager& manager) {
    EffectUniforms uniforms;
    EffectUniformsBuilder::buildUniforms(manager, uniforms);
    return uniforms;
}

// The block built from a manager that nobody has touched: frame fields and pads at their
// defaults, every effect field its effect's default.
constexpr Block defaultManagerBlock = {
    1, 1,    0,    0,     // scaleX, scaleY, time, isYCbCr
    0, 1.0f,              // invert
    0, 0.5f, 0.5f,        // strobe
    0, 0,    0,           // rgbSplit
    0, 0,    1.0f, 0.5f,  // colorWash
    0, 0,                 // hueShift
    0, 0,    0.5f, 0.5f,  // zoom
    0, 0,    0.5f,        // mirror
    0, 0,                 // pixelate
    0, 0.5f, 0.5f, 0,     // scanLines
    0, 0,    0.5f,        // glitch
    0, 0,    0.5f,        // grain
    0, 0.5f, 0.5f,        // vignette
    0, 0.5f, 0,           // kaleidoscope
    0,                    // _pad1
    0, 0,    0,    0.6f,  // subdrop
    0, 0,    0,    0.5f,  // shockwave
    0, 0,    0,    0.7f,  // whiteout
    0, 0,    0,    0.5f,  // zoompunch
    0, 0,    0,    0.6f,  // glitchslam
    0, 0,    0,    0.5f,  // spinkick
    0, 0,    0,    0.6f,  // bassshake
    0, 0,    0,    0.6f,  // chromapulse
    0, 0,    0,    0.7f,  // lightning
    0, 0,    0,    0.55f, // vortex
    0, 0,    0,    0.55f, // smear
    0, 0,    0,    0,     // _reserved, _pad2, _pad3, _pad4
};

// The defaults of a new block, before anything is built into it.
constexpr Block newBlock = {
    1, 1,    0, 0,     0,    0,    0,    0,     0.5f, 0,    0, 0,    0,    0,    1, 0.5f,
    0, 0,    0, 0,     0.5f, 0.5f, 0,    0,     0.5f, 0,    0, 0,    0.5f, 0.5f, 0, 0,
    0, 0.5f, 0, 0,     0.5f, 0,    0.5f, 0.5f,  0,    0.5f, 0, 0,    0,    0,    0, 0.6f,
    0, 0,    0, 0.5f,  0,    0,    0,    0.7f,  0,    0,    0, 0.5f, 0,    0,    0, 0.6f,
    0, 0,    0, 0.5f,  0,    0,    0,    0.6f,  0,    0,    0, 0.6f, 0,    0,    0, 0.7f,
    0, 0,    0, 0.55f, 0,    0,    0,    0.55f, 0,    0,    0, 0,
};

} // namespace

// Pins both the default values and the byte offsets. Many defaults are 0, so the comparison alone
// could miss two swapped fields.
TEST(EffectUniformsTest, ANewBlockHoldsTheDefaults) {
    EXPECT_EQ(floats(EffectUniforms{}), newBlock);
    // An index times 4 bytes gives the offset. The four frame floats take 16 bytes, so invert
    // starts at 16; pad index 43 gives 172, and subdrop follows at 176. The last smear float is
    // index 87, or 348, and the reserved one is index 88, or 352.
    EXPECT_EQ(field("invertIsOn") * sizeof(float), 16u);
    EXPECT_EQ(pad1Index * sizeof(float), 172u);
    EXPECT_EQ(field("subdropIsOn") * sizeof(float), 176u);
    EXPECT_EQ(field("smearScale") * sizeof(float), 348u);
    EXPECT_EQ(reservedIndex * sizeof(float), 352u);
}

// The expected block differs from a new one at two places: index 5, invert's second float, is 1
// instead of 0, and index 7, strobe's second float, is 0.5 instead of 0. These show that the
// effects' values were really copied in.
TEST(EffectUniformsTest, ADefaultManagerBuildsTheGoldenBlock) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    const Block built = floats(build(manager));
    // Compares float by float so that a failure names the index.
    for (size_t index = 0; index < built.size(); ++index)
        EXPECT_EQ(built[index], defaultManagerBlock[index]) << "index " << index;
}

TEST(EffectUniformsTest, WithoutOverlaysEveryFieldIsTheEffectsOwnValue) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    // Give every parameter a distinct value below 1 and switch every other effect on.
    float value = 0.01f;
    // The sum is stored back before it is passed on, so the values run 0.02, 0.03 and so on.
    // Distinct values expose two swapped fields, and staying below 1 keeps the cap on amounts out
    // of play. The cache decides which parameter gets which value, so the checks below read the
    // expected ones from the effects.
    for (const auto& [id, binding] : manager.parameterCache().asKeyValueRange())
        binding.set(value += 0.01f);
    // Switches on the even indexes counted from 0: invert at 0 is on, strobe at 1 stays off.
    for (size_t position = 0; position < manager.effects().size(); position += 2)
        manager.effects()[position]->setIsOn(true);
    const EffectUniforms uniforms = build(manager);
    EXPECT_EQ(uniforms[field("invertIsOn")], 1.0f);
    EXPECT_EQ(uniforms[field("strobeIsOn")], 0.0f);
    EXPECT_EQ(uniforms[field("invertIntensity")], manager.effect<InvertEffect>().intensity());
    EXPECT_EQ(uniforms[field("colorWashHue")], manager.effect<ColorWashEffect>().hue());
    EXPECT_EQ(uniforms[field("scanLinesSpeed")], manager.effect<ScanLinesEffect>().speed());
    EXPECT_EQ(uniforms[field("grainSize")], manager.effect<FilmGrainEffect>().size());
    EXPECT_EQ(uniforms[field("kaleidoscopeRotation")],
              manager.effect<KaleidoscopeEffect>().rotation());
    // The position in this remark counts from 1. Counted from 0, subdrop has the odd index 15 and
    // is passed over by the loop, while shockwave has the even index 16 and is on.
    EXPECT_EQ(uniforms[field("subdropIsOn")], 0.0f); // position 16, off
    EXPECT_EQ(uniforms[field("shockwaveIsOn")], 1.0f);
    EXPECT_EQ(uniforms[field("zoompunchScale")], manager.effect<ZoomPunchEffect>().scale());
    EXPECT_EQ(uniforms[field("zoompunchIntensity")], manager.effect<ZoomPunchEffect>().intensity());
    EXPECT_EQ(uniforms[field("smearPhase")], manager.effect<SmearEffect>().phase());
    EXPECT_EQ(uniforms[pad1Index], 0.0f);
    EXPECT_EQ(uniforms[reservedIndex], 0.0f);
}

// Each overlay field acts on the uniform field of the same name, and on no other.
TEST(EffectUniformsTest, EveryOverlayFieldReachesItsUniformField) {
    // The kind selects the expected merge. A request turns a flag on, an amount is added to the
    // effect's value, and an impact intensity replaces the effect's value when positive. An impact
    // phase also replaces it, but only if the same overlay requests that effect.
    enum Kind { request, amount, impactIntensity, impactPhase };
    // Slots count floats in the overlay and indexes count floats in the uniform block; the two
    // numberings are separate. phaseRequest is set for the impactPhase rows and names the request
    // that makes the phase count.
    struct Wiring {
        size_t overlaySlot;
        size_t uniformIndex;
        Kind kind;
        std::optional<size_t> phaseRequest = std::nullopt;
    };
    const Wiring wiring[] = {
        {slot("invertIsOn"), field("invertIsOn"), request},
        {slot("strobeIsOn"), field("strobeIsOn"), request},
        {slot("rgbSplitIsOn"), field("rgbSplitIsOn"), request},
        {slot("colorWashIsOn"), field("colorWashIsOn"), request},
        {slot("hueShiftIsOn"), field("hueShiftIsOn"), request},
        {slot("zoomIsOn"), field("zoomIsOn"), request},
        {slot("mirrorIsOn"), field("mirrorIsOn"), request},
        {slot("pixelateIsOn"), field("pixelateIsOn"), request},
        {slot("scanLinesIsOn"), field("scanLinesIsOn"), request},
        {slot("glitchIsOn"), field("glitchIsOn"), request},
        {slot("grainIsOn"), field("grainIsOn"), request},
        {slot("vignetteIsOn"), field("vignetteIsOn"), request},
        {slot("kaleidoscopeIsOn"), field("kaleidoscopeIsOn"), request},
        {slot("subdropIsOn"), field("subdropIsOn"), request},
        {slot("invertIntensity"), field("invertIntensity"), amount},
        {slot("rgbSplitAmount"), field("rgbSplitAmount"), amount},
        {slot("colorWashIntensity"), field("colorWashIntensity"), amount},
        {slot("hueShiftAmount"), field("hueShiftAmount"), amount},
        {slot("zoomAmount"), field("zoomAmount"), amount},
        {slot("pixelateBlockSize"), field("pixelateBlockSize"), amount},
        {slot("scanLinesIntensity"), field("scanLinesIntensity"), amount},
        {slot("glitchIntensity"), field("glitchIntensity"), amount},
        {slot("glitchBlockHeight"), field("glitchBlockHeight"), amount},
        {slot("grainIntensity"), field("grainIntensity"), amount},
        {slot("vignetteIntensity"), field("vignetteIntensity"), amount},
        {slot("subdropIntensity"), field("subdropIntensity"), impactIntensity},
        {slot("subdropPhase"), field("subdropPhase"), impactPhase, slot("subdropIsOn")},
        {slot("shockwaveIsOn"), field("shockwaveIsOn"), request},
        {slot("shockwaveIntensity"), field("shockwaveIntensity"), impactIntensity},
        {slot("shockwavePhase"), field("shockwavePhase"), impactPhase, slot("shockwaveIsOn")},
        {slot("whiteoutIsOn"), field("whiteoutIsOn"), request},
        {slot("whiteoutIntensity"), field("whiteoutIntensity"), impactIntensity},
        {slot("whiteoutPhase"), field("whiteoutPhase"), impactPhase, slot("whiteoutIsOn")},
        {slot("zoompunchIsOn"), field("zoompunchIsOn"), request},
        {slot("zoompunchIntensity"), field("zoompunchIntensity"), impactIntensity},
        {slot("zoompunchPhase"), field("zoompunchPhase"), impactPhase, slot("zoompunchIsOn")},
        {slot("glitchslamIsOn"), field("glitchslamIsOn"), request},
        {slot("glitchslamIntensity"), field("glitchslamIntensity"), impactIntensity},
        {slot("glitchslamPhase"), field("glitchslamPhase"), impactPhase, slot("glitchslamIsOn")},
        {slot("spinkickIsOn"), field("spinkickIsOn"), request},
        {slot("spinkickIntensity"), field("spinkickIntensity"), impactIntensity},
        {slot("spinkickPhase"), field("spinkickPhase"), impactPhase, slot("spinkickIsOn")},
        {slot("bassshakeIsOn"), field("bassshakeIsOn"), request},
        {slot("bassshakeIntensity"), field("bassshakeIntensity"), impactIntensity},
        {slot("bassshakePhase"), field("bassshakePhase"), impactPhase, slot("bassshakeIsOn")},
        {slot("chromapulseIsOn"), field("chromapulseIsOn"), request},
        {slot("chromapulseIntensity"), field("chromapulseIntensity"), impactIntensity},
        {slot("chromapulsePhase"), field("chromapulsePhase"), impactPhase, slot("chromapulseIsOn")},
        {slot("lightningIsOn"), field("lightningIsOn"), request},
        {slot("lightningIntensity"), field("lightningIntensity"), impactIntensity},
        {slot("lightningPhase"), field("lightningPhase"), impactPhase, slot("lightningIsOn")},
        {slot("vortexIsOn"), field("vortexIsOn"), request},
        {slot("vortexIntensity"), field("vortexIntensity"), impactIntensity},
        {slot("vortexPhase"), field("vortexPhase"), impactPhase, slot("vortexIsOn")},
        {slot("smearIsOn"), field("smearIsOn"), request},
        {slot("smearIntensity"), field("smearIntensity"), impactIntensity},
        {slot("smearPhase"), field("smearPhase"), impactPhase, slot("smearIsOn")},
    };
    // An overlay field added without a row here changes the count and fails the test.
    ASSERT_EQ(std::size(wiring), Overlay::fieldCount);

    // Both overlays must follow the same wiring when used alone, so each row runs once through
    // either.
    for (const bool isChoreography : {false, true}) {
        for (const Wiring& row : wiring) {
            TemporaryDefaults settings;
            EffectManager manager(settings.store);
            // Taken before an overlay is set, so it holds the effects' values alone.
            const Block baseline = floats(build(manager));
            Overlay overlay;
            // A negative amount, so that a capped sum still shows the change.
            overlay[row.overlaySlot] = row.kind == amount ? -0.25f : 0.25f;
            // Without this request the phase would be ignored and the row would show no change.
            if (row.phaseRequest)
                overlay[*row.phaseRequest] = 1;
            if (isChoreography)
                manager.setChoreographyOverlay(overlay);
            else
                manager.setMidiOverlay(overlay);
            // Only the fields named by the row are changed in this copy. Comparing the whole block
            // afterwards proves that no other field moved.
            Block expected = baseline;
            const size_t index = row.uniformIndex;
            // A request of 0.25 gives a full 1, not 0.25. An amount shifts the baseline:
            // invertIntensity goes from 1 to 0.75 and zoomAmount from 0 to -0.25. With +0.25,
            // invertIntensity would be capped back to 1 and look untouched.
            expected[index] = row.kind == request  ? 1.0f
                              : row.kind == amount ? baseline[index] - 0.25f
                                                   : 0.25f;
            // An impact effect's floats are its flag, intensity, phase and scale, in that order,
            // so the flag lies two before the phase. For subdrop the phase is index 46 and the
            // flag 44.
            if (row.phaseRequest)
                expected[row.uniformIndex - 2] = 1.0f; // the on flag
            EXPECT_EQ(floats(build(manager)), expected)
                << (isChoreography ? "choreography" : "MIDI") << " overlay field "
                << row.overlaySlot;
        }
    }
}

// The merge rules, case by case: effect values (E), MIDI overlay (M), choreography overlay (C).
TEST(EffectUniformsTest, MergeCases) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // The function changes effects on the manager directly but only fills in the two overlays;
        // the loop below hands those over afterwards.
        std::function<void(EffectManager&, Overlay& midi, Overlay& choreography)> setUp;
        // Pairs of uniform index and expected value; fields that are not listed are not checked
        // for that case.
        std::vector<std::pair<size_t, float>> expected;
    };
    const Case cases[] = {
        {"E off, M on request 0.5 switches on",
         [](EffectManager&, Overlay& m, Overlay&) { m[slot("zoomIsOn")] = 0.5f; },
         {{field("zoomIsOn"), 1}}},
        {"E off, C on request 0.01 switches on",
         [](EffectManager&, Overlay&, Overlay& c) { c[slot("zoomIsOn")] = 0.01f; },
         {{field("zoomIsOn"), 1}}},
        {"negative and NaN on requests switch nothing on",
         [](EffectManager&, Overlay& m, Overlay& c) {
             // A request counts only when it is greater than 0. NaN compares false with
             // everything, so it counts as no request, and each field here gets one bad value from
             // either overlay.
             m[slot("zoomIsOn")] = -1;
             c[slot("zoomIsOn")] = nan;
             m[slot("smearIsOn")] = nan;
             c[slot("smearIsOn")] = -0.5f;
         },
         {{field("zoomIsOn"), 0}, {field("smearIsOn"), 0}}},
        {"E on stays on whatever the overlays request",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // Overlays can switch an effect on but not off.
             e.effect<ZoomEffect>().setIsOn(true);
             m[slot("zoomIsOn")] = -1;
             c[slot("zoomIsOn")] = nan;
         },
         {{field("zoomIsOn"), 1}}},
        {"E 0.8 + M 0.5 is capped at 1",
         [](EffectManager& e, Overlay& m, Overlay&) {
             // 0.8 + 0.5 is 1.3, which the cap brings down to 1.
             e.effect<ZoomEffect>().setAmount(0.8f);
             m[slot("zoomAmount")] = 0.5f;
         },
         {{field("zoomAmount"), 1}}},
        {"E 0.2 + M -0.5 goes below 0",
         [](EffectManager& e, Overlay& m, Overlay&) {
             // The cap has no lower counterpart. The expected value is written as the same float
             // addition, so it rounds the same way.
             e.effect<ZoomEffect>().setAmount(0.2f);
             m[slot("zoomAmount")] = -0.5f;
         },
         {{field("zoomAmount"), 0.2f + -0.5f}}},
        {"E 1.5 alone is capped at 1; a parameter without an amount is not",
         [](EffectManager& e, Overlay&, Overlay&) {
             // The cap applies even when both overlays add 0. Strobe speed and zoom centre have no
             // overlay field and are copied as they are, above 1 or below 0.
             e.effect<GlitchEffect>().setBlockHeight(1.5f);
             e.effect<StrobeEffect>().setSpeed(1.5f);
             e.effect<ZoomEffect>().setCenterX(-2);
         },
         {{field("glitchBlockHeight"), 1},
          {field("strobeSpeed"), 1.5f},
          {field("zoomCenterX"), -2}}},
        {"the sum is C + (M + E)",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // Fixes the order of the additions and the place of the cap. 1 + 1e8 rounds to 1e8,
             // and adding -1e8 leaves 0; adding the overlays to each other first would give 1.
             // Capping before the last addition would give about -1e8.
             e.effect<VignetteEffect>().setIntensity(1);
             m[slot("vignetteIntensity")] = 1e8f;
             c[slot("vignetteIntensity")] = -1e8f; // (1e8 + 1) rounds to 1e8 in single precision
         },
         {{field("vignetteIntensity"), 0}}},
        {"both overlays add",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // All of these are exact in binary, so the sum 0.625 can be compared exactly.
             e.effect<RGBSplitEffect>().setAmount(0.25f);
             m[slot("rgbSplitAmount")] = 0.25f;
             c[slot("rgbSplitAmount")] = 0.125f;
         },
         {{field("rgbSplitAmount"), 0.625f}}},
        {"impact intensity: a positive C wins over E even when smaller",
         [](EffectManager& e, Overlay&, Overlay& c) {
             // The overlay replaces the value; it is neither added nor compared for the larger
             // one.
             e.effect<WhiteoutEffect>().setIntensity(0.9f);
             c[slot("whiteoutIntensity")] = 0.4f;
         },
         {{field("whiteoutIntensity"), 0.4f}}},
        {"impact intensity: M wins over C",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // The order is MIDI, then choreography, then the effect, so 0.3 wins although both
             // others are 0.9.
             e.effect<WhiteoutEffect>().setIntensity(0.9f);
             m[slot("whiteoutIntensity")] = 0.3f;
             c[slot("whiteoutIntensity")] = 0.9f;
         },
         {{field("whiteoutIntensity"), 0.3f}}},
        {"impact intensity: negative or NaN overlays fall back to E",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // An intensity is taken from an overlay only if it is greater than 0. Neither -0.2
             // nor NaN passes, so the choice falls through to the effect's 0.9.
             e.effect<LightningEffect>().setIntensity(0.9f);
             m[slot("lightningIntensity")] = -0.2f;
             c[slot("lightningIntensity")] = nan;
         },
         {{field("lightningIntensity"), 0.9f}}},
        {"impact phase follows the on request of its own overlay",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // MIDI has a phase but no request, so its 0.7 is passed over. Choreography requests
             // the effect and supplies 0.2.
             e.effect<VortexEffect>().setPhase(0.35f);
             m[slot("vortexPhase")] = 0.7f;
             c[slot("vortexIsOn")] = 1;
             c[slot("vortexPhase")] = 0.2f;
         },
         {{field("vortexPhase"), 0.2f}, {field("vortexIsOn"), 1}}},
        {"impact phase: without an on request the overlays' phases are ignored",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // The intensity needs no request: MIDI's 0.5 is used although its request is NaN. The
             // phase does need one, so it stays at the effect's 0.35, and the flag stays 0.
             e.effect<VortexEffect>().setPhase(0.35f);
             m[slot("vortexPhase")] = 0.7f;
             m[slot("vortexIntensity")] = 0.5f;
             c[slot("vortexPhase")] = 0.2f;
             m[slot("vortexIsOn")] = nan;
         },
         {{field("vortexPhase"), 0.35f},
          {field("vortexIntensity"), 0.5f},
          {field("vortexIsOn"), 0}}},
        {"M on request with intensity 0: intensity from C, phase from M",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // Intensity and phase are chosen separately and may come from different overlays.
             // MIDI's intensity of 0 is not positive, so choreography's 0.5 is used, while MIDI's
             // request comes first for the phase and gives 0.6.
             e.effect<SubdropEffect>().setIntensity(0.9f);
             m[slot("subdropIsOn")] = 1;
             m[slot("subdropPhase")] = 0.6f;
             c[slot("subdropIsOn")] = 1;
             c[slot("subdropIntensity")] = 0.5f;
             c[slot("subdropPhase")] = 0.1f;
         },
         {{field("subdropIntensity"), 0.5f}, {field("subdropPhase"), 0.6f}}},
        {"M on request with intensity 0 and nothing from C: intensity from E",
         [](EffectManager& e, Overlay& m, Overlay&) {
             // With neither overlay intensity above 0, the effect's own is used even though the
             // effect was switched on by a request.
             e.effect<SubdropEffect>().setIntensity(0.9f);
             m[slot("subdropIsOn")] = 1;
         },
         {{field("subdropIntensity"), 0.9f}, {field("subdropPhase"), 0}}},
        {"impact scale always comes from the effect",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             // The overlays have no scale field, so a request and a full intensity leave the scale
             // alone.
             e.effect<BassShakeEffect>().setScale(0.95f);
             m[slot("bassshakeIsOn")] = 1;
             m[slot("bassshakeIntensity")] = 1;
             c[slot("bassshakeIsOn")] = 1;
         },
         {{field("bassshakeScale"), 0.95f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDefaults settings;
        EffectManager manager(settings.store);
        // A new overlay asks for nothing, so a case sets only the slots it is about.
        Overlay midi;
        Overlay choreography;
        c.setUp(manager, midi, choreography);
        manager.setMidiOverlay(midi);
        manager.setChoreographyOverlay(choreography);
        const EffectUniforms uniforms = build(manager);
        for (const auto& [index, value] : c.expected)
            EXPECT_EQ(uniforms[index], value) << "at index " << index;
        EXPECT_EQ(uniforms[reservedIndex], 0.0f);
    }
}

// Calls the builder directly, because build() would begin with a new block and lose these values.
// All four differ from their defaults of 1, 1, 0 and 0, so a reset would show.
TEST(EffectUniformsTest, BuildingLeavesTheFrameFieldsAndPadsAlone) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    EffectUniforms uniforms;
    uniforms.scaleX = 0.75f;
    uniforms.scaleY = 0.5f;
    uniforms.time = 12.5f;
    uniforms.isYCbCr = 2;
    EffectUniformsBuilder::buildUniforms(manager, uniforms);
    EXPECT_EQ(uniforms.scaleX, 0.75f);
    EXPECT_EQ(uniforms.scaleY, 0.5f);
    EXPECT_EQ(uniforms.time, 12.5f);
    EXPECT_EQ(uniforms.isYCbCr, 2.0f);
}

TEST(EffectUniformsTest, AManagerThatIsGoneLeavesTheBlockAsItWas) {
    // Declared outside the inner scope so that it outlives the only shared reference. It expires
    // when that reference goes at the end of the scope.
    std::weak_ptr<EffectManager> gone;
    {
        TemporaryDefaults settings;
        const auto manager = makeMainThreadShared<EffectManager>(settings.store);
        // If the builder still reached the manager, this would show as a zoom flag of 1.
        manager->effect<ZoomEffect>().setIsOn(true);
        gone = manager;
    }
    EffectUniforms uniforms;
    EffectUniformsBuilder::buildUniforms(gone, uniforms);
    EXPECT_EQ(floats(uniforms), newBlock); // scale 1 and 1, every flag 0
    EXPECT_EQ(uniforms[field("zoomIsOn")], 0.0f);
}

// A render thread builds the block while the main thread writes effects and overlays: every
// value it sees is one that was written, never a torn one.
TEST(EffectUniformsThreadSafety, BuildingWhileTheMainThreadWritesSeesWholeValues) {
    TemporaryDefaults settings;
    const auto manager = makeMainThreadShared<EffectManager>(settings.store);
    // The iterator is found once and reused for the writes, so the loop does no further lookups in
    // the cache.
    const auto zoomAmount = manager->parameterCache().constFind("zoom.amount");
    zoomAmount->set(0.5f); // one of the written values from the first build on
    std::atomic<bool> isWriting = true;
    std::atomic<int> builds = 0;
    std::atomic<int> badValues = 0;

    // The thread has its own weak reference and uses everything else by reference, so it must be
    // joined before these locals go out of scope.
    std::thread renderer([&, weak = std::weak_ptr<EffectManager>(manager)] {
        EffectUniforms uniforms;
        // Runs until the writer has finished and at least 1000 builds are done, so neither a slow
        // nor a fast start of this thread leaves the test without builds to judge.
        while (isWriting.load() || builds.load() < 1000) {
            EffectUniformsBuilder::buildUniforms(weak, uniforms);
            // The effect's 0.25 or 0.5, plus 0 or 0.125 from each overlay.
            const float amount = uniforms[field("zoomAmount")];
            // The two effect values plus 0, 0.125 or 0.25 give just these five sums. They are
            // exact in binary and below 1, so neither rounding nor the cap adds another.
            if (amount != 0.25f && amount != 0.375f && amount != 0.5f && amount != 0.625f &&
                amount != 0.75f)
                ++badValues;
            if (uniforms[field("zoomIsOn")] != 0.0f && uniforms[field("zoomIsOn")] != 1.0f)
                ++badValues;
            // The effect's phase is 0 or 0.5, and a requesting overlay replaces it with 0.75; the
            // phases are not added.
            if (uniforms[field("smearPhase")] != 0.0f && uniforms[field("smearPhase")] != 0.75f &&
                uniforms[field("smearPhase")] != 0.5f)
                ++badValues;
            ++builds;
        }
    });

    // Filled in before the loop and only read there, so both overlays can be given the same pulse.
    MidiEffectOverlay pulse;
    pulse[slot("zoomAmount")] = 0.125f;
    pulse[slot("smearIsOn")] = 1;
    pulse[slot("smearPhase")] = 0.75f;
    // The writes repeat with periods of 2, 3, 5 and 7 steps, which share no factor, so their
    // combinations keep changing for 210 steps before they recur.
    for (int step = 0; step < 20000; ++step) {
        zoomAmount->set(step % 2 ? 0.25f : 0.5f);
        manager->effect<ZoomEffect>().setIsOn(step % 3 == 0);
        manager->effect<SmearEffect>().setPhase(step % 5 ? 0.5f : 0.0f);
        manager->setMidiOverlay(step % 2 ? pulse : MidiEffectOverlay::zero());
        manager->setChoreographyOverlay(step % 7 ? MidiEffectOverlay::zero() : pulse);
    }
    // The flag must be cleared before the join, or the thread would not end. The counters are read
    // after the join, when they can no longer change.
    isWriting = false;
    renderer.join();
    EXPECT_EQ(badValues.load(), 0);
    EXPECT_GE(builds.load(), 1000);
}

// When the render thread holds the last reference for a moment, the manager is still
// destroyed on the main thread.
TEST(EffectUniformsThreadSafety, AManagerReleasedLastByARenderThreadDiesOnTheMainThread) {
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);
    // Attached while the manager is alive, to record whether it is destroyed and on which thread.
    const DestructionWatch watch(manager.get());
    std::shared_ptr<EffectManager> renderersReference = manager;
    // Leaves the second reference as the only owner, so the thread below is certain to release the
    // last one.
    manager.reset();
    std::thread([&] {
        EffectUniforms uniforms;
        // Uses the manager before letting go of it, as a renderer does in the middle of a build.
        EffectUniformsBuilder::buildUniforms(*renderersReference, uniforms);
        renderersReference.reset();
    }).join();
    // The join shows that the reference is gone, not that the destruction has happened on the main
    // thread, hence the wait of up to 5000. It stops the test on failure, because the thread
    // recorded by the watch has a meaning only after the destruction.
    ASSERT_TRUE(waitUntil([&] { return bool(watch.isDestroyed()); }, 5000));
    // The application object lives on the main thread, so its thread is the one expected.
    EXPECT_EQ(watch.thread(), qApp->thread());
}
