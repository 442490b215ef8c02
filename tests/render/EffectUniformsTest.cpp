#include "render/EffectManager.h"
#include "render/EffectUniformsBuilder.h"

#include "platform/MainThreadDeleter.h"
#include "support/DestructionWatch.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <thread>

namespace {

using Overlay = MidiEffectOverlay;
using Block = std::array<float, EffectUniforms::floatCount>;

Block floats(const EffectUniforms& uniforms) {
    return std::bit_cast<Block>(uniforms);
}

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

TEST(EffectUniformsTest, ANewBlockHoldsTheDefaults) {
    EXPECT_EQ(floats(EffectUniforms{}), newBlock);
    EXPECT_EQ(offsetof(EffectUniforms, invertIsOn), 16u);
    EXPECT_EQ(offsetof(EffectUniforms, _pad1), 172u);
    EXPECT_EQ(offsetof(EffectUniforms, subdropIsOn), 176u);
    EXPECT_EQ(offsetof(EffectUniforms, smearScale), 348u);
    EXPECT_EQ(offsetof(EffectUniforms, _reserved), 352u);
}

TEST(EffectUniformsTest, ADefaultManagerBuildsTheGoldenBlock) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    const Block built = floats(build(manager));
    for (size_t index = 0; index < built.size(); ++index)
        EXPECT_EQ(built[index], defaultManagerBlock[index]) << "index " << index;
}

TEST(EffectUniformsTest, WithoutOverlaysEveryFieldIsTheEffectsOwnValue) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    // Give every parameter a distinct value below 1 and switch every other effect on.
    float value = 0.01f;
    for (const auto& [id, binding] : manager.parameterCache().asKeyValueRange())
        binding.set(value += 0.01f);
    for (size_t position = 0; position < manager.effects().size(); position += 2)
        manager.effects()[position]->setIsOn(true);
    const EffectUniforms uniforms = build(manager);
    EXPECT_EQ(uniforms.invertIsOn, 1.0f);
    EXPECT_EQ(uniforms.strobeIsOn, 0.0f);
    EXPECT_EQ(uniforms.invertIntensity, manager.invert().intensity());
    EXPECT_EQ(uniforms.colorWashHue, manager.colorWash().hue());
    EXPECT_EQ(uniforms.scanLinesSpeed, manager.scanLines().speed());
    EXPECT_EQ(uniforms.grainSize, manager.filmGrain().size());
    EXPECT_EQ(uniforms.kaleidoscopeRotation, manager.kaleidoscope().rotation());
    EXPECT_EQ(uniforms.subdropIsOn, 0.0f); // position 16, off
    EXPECT_EQ(uniforms.shockwaveIsOn, 1.0f);
    EXPECT_EQ(uniforms.zoompunchScale, manager.zoomPunch().scale());
    EXPECT_EQ(uniforms.zoompunchIntensity, manager.zoomPunch().intensity());
    EXPECT_EQ(uniforms.smearPhase, manager.smear().phase());
    EXPECT_EQ(uniforms._pad1, 0.0f);
    EXPECT_EQ(uniforms._reserved, 0.0f);
}

// Each overlay field acts on the uniform field of the same name, and on no other.
TEST(EffectUniformsTest, EveryOverlayFieldReachesItsUniformField) {
    enum Kind { request, amount, impactIntensity, impactPhase };
    struct Wiring {
        float Overlay::*overlayField;
        float EffectUniforms::*uniformField;
        Kind kind;
        float Overlay::*phaseRequest = nullptr;
    };
    using O = Overlay;
    using U = EffectUniforms;
    const Wiring wiring[] = {
        {&O::invertIsOn, &U::invertIsOn, request},
        {&O::strobeIsOn, &U::strobeIsOn, request},
        {&O::rgbSplitIsOn, &U::rgbSplitIsOn, request},
        {&O::colorWashIsOn, &U::colorWashIsOn, request},
        {&O::hueShiftIsOn, &U::hueShiftIsOn, request},
        {&O::zoomIsOn, &U::zoomIsOn, request},
        {&O::mirrorIsOn, &U::mirrorIsOn, request},
        {&O::pixelateIsOn, &U::pixelateIsOn, request},
        {&O::scanLinesIsOn, &U::scanLinesIsOn, request},
        {&O::glitchIsOn, &U::glitchIsOn, request},
        {&O::grainIsOn, &U::grainIsOn, request},
        {&O::vignetteIsOn, &U::vignetteIsOn, request},
        {&O::kaleidoscopeIsOn, &U::kaleidoscopeIsOn, request},
        {&O::subdropIsOn, &U::subdropIsOn, request},
        {&O::invertIntensity, &U::invertIntensity, amount},
        {&O::rgbSplitAmount, &U::rgbSplitAmount, amount},
        {&O::colorWashIntensity, &U::colorWashIntensity, amount},
        {&O::hueShiftAmount, &U::hueShiftAmount, amount},
        {&O::zoomAmount, &U::zoomAmount, amount},
        {&O::pixelateBlockSize, &U::pixelateBlockSize, amount},
        {&O::scanLinesIntensity, &U::scanLinesIntensity, amount},
        {&O::glitchIntensity, &U::glitchIntensity, amount},
        {&O::glitchBlockHeight, &U::glitchBlockHeight, amount},
        {&O::grainIntensity, &U::grainIntensity, amount},
        {&O::vignetteIntensity, &U::vignetteIntensity, amount},
        {&O::subdropIntensity, &U::subdropIntensity, impactIntensity},
        {&O::subdropPhase, &U::subdropPhase, impactPhase, &O::subdropIsOn},
        {&O::shockwaveIsOn, &U::shockwaveIsOn, request},
        {&O::shockwaveIntensity, &U::shockwaveIntensity, impactIntensity},
        {&O::shockwavePhase, &U::shockwavePhase, impactPhase, &O::shockwaveIsOn},
        {&O::whiteoutIsOn, &U::whiteoutIsOn, request},
        {&O::whiteoutIntensity, &U::whiteoutIntensity, impactIntensity},
        {&O::whiteoutPhase, &U::whiteoutPhase, impactPhase, &O::whiteoutIsOn},
        {&O::zoompunchIsOn, &U::zoompunchIsOn, request},
        {&O::zoompunchIntensity, &U::zoompunchIntensity, impactIntensity},
        {&O::zoompunchPhase, &U::zoompunchPhase, impactPhase, &O::zoompunchIsOn},
        {&O::glitchslamIsOn, &U::glitchslamIsOn, request},
        {&O::glitchslamIntensity, &U::glitchslamIntensity, impactIntensity},
        {&O::glitchslamPhase, &U::glitchslamPhase, impactPhase, &O::glitchslamIsOn},
        {&O::spinkickIsOn, &U::spinkickIsOn, request},
        {&O::spinkickIntensity, &U::spinkickIntensity, impactIntensity},
        {&O::spinkickPhase, &U::spinkickPhase, impactPhase, &O::spinkickIsOn},
        {&O::bassshakeIsOn, &U::bassshakeIsOn, request},
        {&O::bassshakeIntensity, &U::bassshakeIntensity, impactIntensity},
        {&O::bassshakePhase, &U::bassshakePhase, impactPhase, &O::bassshakeIsOn},
        {&O::chromapulseIsOn, &U::chromapulseIsOn, request},
        {&O::chromapulseIntensity, &U::chromapulseIntensity, impactIntensity},
        {&O::chromapulsePhase, &U::chromapulsePhase, impactPhase, &O::chromapulseIsOn},
        {&O::lightningIsOn, &U::lightningIsOn, request},
        {&O::lightningIntensity, &U::lightningIntensity, impactIntensity},
        {&O::lightningPhase, &U::lightningPhase, impactPhase, &O::lightningIsOn},
        {&O::vortexIsOn, &U::vortexIsOn, request},
        {&O::vortexIntensity, &U::vortexIntensity, impactIntensity},
        {&O::vortexPhase, &U::vortexPhase, impactPhase, &O::vortexIsOn},
        {&O::smearIsOn, &U::smearIsOn, request},
        {&O::smearIntensity, &U::smearIntensity, impactIntensity},
        {&O::smearPhase, &U::smearPhase, impactPhase, &O::smearIsOn},
    };
    ASSERT_EQ(std::size(wiring), Overlay::fieldCount);

    const auto uniformIndex = [](float EffectUniforms::*field) {
        EffectUniforms uniforms;
        return static_cast<size_t>(&(uniforms.*field) - &uniforms.scaleX);
    };
    for (const bool isChoreography : {false, true}) {
        for (const Wiring& row : wiring) {
            TemporaryDefaults settings;
            EffectManager manager(settings.store);
            const Block baseline = floats(build(manager));
            Overlay overlay;
            // A negative amount, so that a capped sum still shows the change.
            overlay.*row.overlayField = row.kind == amount ? -0.25f : 0.25f;
            if (row.phaseRequest)
                overlay.*row.phaseRequest = 1;
            if (isChoreography)
                manager.setChoreographyOverlay(overlay);
            else
                manager.setMidiOverlay(overlay);
            Block expected = baseline;
            const size_t index = uniformIndex(row.uniformField);
            expected[index] = row.kind == request  ? 1.0f
                              : row.kind == amount ? baseline[index] - 0.25f
                                                   : 0.25f;
            if (row.phaseRequest)
                expected[uniformIndex(row.uniformField) - 2] = 1.0f; // the on flag
            EXPECT_EQ(floats(build(manager)), expected)
                << (isChoreography ? "choreography" : "MIDI") << " overlay field "
                << (&(overlay.*row.overlayField) - &overlay.invertIsOn);
        }
    }
}

// The merge rules, case by case: effect values (E), MIDI overlay (M), choreography overlay (C).
TEST(EffectUniformsTest, MergeCases) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(EffectManager&, Overlay& midi, Overlay& choreography)> setUp;
        std::vector<std::pair<float EffectUniforms::*, float>> expected;
    };
    const Case cases[] = {
        {"E off, M on request 0.5 switches on",
         [](EffectManager&, Overlay& m, Overlay&) { m.zoomIsOn = 0.5f; },
         {{&EffectUniforms::zoomIsOn, 1}}},
        {"E off, C on request 0.01 switches on",
         [](EffectManager&, Overlay&, Overlay& c) { c.zoomIsOn = 0.01f; },
         {{&EffectUniforms::zoomIsOn, 1}}},
        {"negative and NaN on requests switch nothing on",
         [](EffectManager&, Overlay& m, Overlay& c) {
             m.zoomIsOn = -1;
             c.zoomIsOn = nan;
             m.smearIsOn = nan;
             c.smearIsOn = -0.5f;
         },
         {{&EffectUniforms::zoomIsOn, 0}, {&EffectUniforms::smearIsOn, 0}}},
        {"E on stays on whatever the overlays request",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.zoom().setIsOn(true);
             m.zoomIsOn = -1;
             c.zoomIsOn = nan;
         },
         {{&EffectUniforms::zoomIsOn, 1}}},
        {"E 0.8 + M 0.5 is capped at 1",
         [](EffectManager& e, Overlay& m, Overlay&) {
             e.zoom().setAmount(0.8f);
             m.zoomAmount = 0.5f;
         },
         {{&EffectUniforms::zoomAmount, 1}}},
        {"E 0.2 + M -0.5 goes below 0",
         [](EffectManager& e, Overlay& m, Overlay&) {
             e.zoom().setAmount(0.2f);
             m.zoomAmount = -0.5f;
         },
         {{&EffectUniforms::zoomAmount, 0.2f + -0.5f}}},
        {"E 1.5 alone is capped at 1; a parameter without an amount is not",
         [](EffectManager& e, Overlay&, Overlay&) {
             e.glitch().setBlockHeight(1.5f);
             e.strobe().setSpeed(1.5f);
             e.zoom().setCenterX(-2);
         },
         {{&EffectUniforms::glitchBlockHeight, 1},
          {&EffectUniforms::strobeSpeed, 1.5f},
          {&EffectUniforms::zoomCenterX, -2}}},
        {"the sum is C + (M + E)",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.vignette().setIntensity(1);
             m.vignetteIntensity = 1e8f;
             c.vignetteIntensity = -1e8f; // (1e8 + 1) rounds to 1e8 in single precision
         },
         {{&EffectUniforms::vignetteIntensity, 0}}},
        {"both overlays add",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.rgbSplit().setAmount(0.25f);
             m.rgbSplitAmount = 0.25f;
             c.rgbSplitAmount = 0.125f;
         },
         {{&EffectUniforms::rgbSplitAmount, 0.625f}}},
        {"impact intensity: a positive C wins over E even when smaller",
         [](EffectManager& e, Overlay&, Overlay& c) {
             e.whiteout().setIntensity(0.9f);
             c.whiteoutIntensity = 0.4f;
         },
         {{&EffectUniforms::whiteoutIntensity, 0.4f}}},
        {"impact intensity: M wins over C",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.whiteout().setIntensity(0.9f);
             m.whiteoutIntensity = 0.3f;
             c.whiteoutIntensity = 0.9f;
         },
         {{&EffectUniforms::whiteoutIntensity, 0.3f}}},
        {"impact intensity: negative or NaN overlays fall back to E",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.lightning().setIntensity(0.9f);
             m.lightningIntensity = -0.2f;
             c.lightningIntensity = nan;
         },
         {{&EffectUniforms::lightningIntensity, 0.9f}}},
        {"impact phase follows the on request of its own overlay",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.vortex().setPhase(0.35f);
             m.vortexPhase = 0.7f;
             c.vortexIsOn = 1;
             c.vortexPhase = 0.2f;
         },
         {{&EffectUniforms::vortexPhase, 0.2f}, {&EffectUniforms::vortexIsOn, 1}}},
        {"impact phase: without an on request the overlays' phases are ignored",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.vortex().setPhase(0.35f);
             m.vortexPhase = 0.7f;
             m.vortexIntensity = 0.5f;
             c.vortexPhase = 0.2f;
             m.vortexIsOn = nan;
         },
         {{&EffectUniforms::vortexPhase, 0.35f},
          {&EffectUniforms::vortexIntensity, 0.5f},
          {&EffectUniforms::vortexIsOn, 0}}},
        {"M on request with intensity 0: intensity from C, phase from M",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.subdrop().setIntensity(0.9f);
             m.subdropIsOn = 1;
             m.subdropPhase = 0.6f;
             c.subdropIsOn = 1;
             c.subdropIntensity = 0.5f;
             c.subdropPhase = 0.1f;
         },
         {{&EffectUniforms::subdropIntensity, 0.5f}, {&EffectUniforms::subdropPhase, 0.6f}}},
        {"M on request with intensity 0 and nothing from C: intensity from E",
         [](EffectManager& e, Overlay& m, Overlay&) {
             e.subdrop().setIntensity(0.9f);
             m.subdropIsOn = 1;
         },
         {{&EffectUniforms::subdropIntensity, 0.9f}, {&EffectUniforms::subdropPhase, 0}}},
        {"impact scale always comes from the effect",
         [](EffectManager& e, Overlay& m, Overlay& c) {
             e.bassShake().setScale(0.95f);
             m.bassshakeIsOn = 1;
             m.bassshakeIntensity = 1;
             c.bassshakeIsOn = 1;
         },
         {{&EffectUniforms::bassshakeScale, 0.95f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDefaults settings;
        EffectManager manager(settings.store);
        Overlay midi;
        Overlay choreography;
        c.setUp(manager, midi, choreography);
        manager.setMidiOverlay(midi);
        manager.setChoreographyOverlay(choreography);
        const EffectUniforms uniforms = build(manager);
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(uniforms.*field, value)
                << "at index " << (&(uniforms.*field) - &uniforms.scaleX);
        EXPECT_EQ(uniforms._reserved, 0.0f);
    }
}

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
    std::weak_ptr<EffectManager> gone;
    {
        TemporaryDefaults settings;
        const auto manager = makeMainThreadShared<EffectManager>(settings.store);
        manager->zoom().setIsOn(true);
        gone = manager;
    }
    EffectUniforms uniforms;
    EffectUniformsBuilder::buildUniforms(gone, uniforms);
    EXPECT_EQ(floats(uniforms), newBlock); // scale 1 and 1, every flag 0
    EXPECT_EQ(uniforms.zoomIsOn, 0.0f);
}

// A render thread builds the block while the main thread writes effects and overlays: every
// value it sees is one that was written, never a torn one.
TEST(EffectUniformsThreadSafety, BuildingWhileTheMainThreadWritesSeesWholeValues) {
    TemporaryDefaults settings;
    const auto manager = makeMainThreadShared<EffectManager>(settings.store);
    const auto zoomAmount = manager->parameterCache().constFind("zoom.amount");
    zoomAmount->set(0.5f); // one of the written values from the first build on
    std::atomic<bool> isWriting = true;
    std::atomic<int> builds = 0;
    std::atomic<int> badValues = 0;

    std::thread renderer([&, weak = std::weak_ptr<EffectManager>(manager)] {
        EffectUniforms uniforms;
        while (isWriting.load() || builds.load() < 1000) {
            EffectUniformsBuilder::buildUniforms(weak, uniforms);
            // The effect's 0.25 or 0.5, plus 0 or 0.125 from each overlay.
            const float amount = uniforms.zoomAmount;
            if (amount != 0.25f && amount != 0.375f && amount != 0.5f && amount != 0.625f &&
                amount != 0.75f)
                ++badValues;
            if (uniforms.zoomIsOn != 0.0f && uniforms.zoomIsOn != 1.0f)
                ++badValues;
            if (uniforms.smearPhase != 0.0f && uniforms.smearPhase != 0.75f &&
                uniforms.smearPhase != 0.5f)
                ++badValues;
            ++builds;
        }
    });

    MidiEffectOverlay pulse;
    pulse.zoomAmount = 0.125f;
    pulse.smearIsOn = 1;
    pulse.smearPhase = 0.75f;
    for (int step = 0; step < 20000; ++step) {
        zoomAmount->set(step % 2 ? 0.25f : 0.5f);
        manager->zoom().setIsOn(step % 3 == 0);
        manager->smear().setPhase(step % 5 ? 0.5f : 0.0f);
        manager->setMidiOverlay(step % 2 ? pulse : MidiEffectOverlay::zero());
        manager->setChoreographyOverlay(step % 7 ? MidiEffectOverlay::zero() : pulse);
    }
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
    const DestructionWatch watch(manager.get());
    std::shared_ptr<EffectManager> renderersReference = manager;
    manager.reset();
    std::thread([&] {
        EffectUniforms uniforms;
        EffectUniformsBuilder::buildUniforms(*renderersReference, uniforms);
        renderersReference.reset();
    }).join();
    ASSERT_TRUE(waitUntil([&] { return bool(watch.isDestroyed()); }, 5000));
    EXPECT_EQ(watch.thread(), qApp->thread());
}
