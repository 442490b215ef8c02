#pragma once

#include <cstddef>

// Requests that an engine lays over the effects without touching their own values: the MIDI
// effect engine keeps one, the choreography engine another (both held by the effect manager).
// Each frame the uniform block merges them with the effects' values:
//  - an on request switches its effect on when it is greater than 0 (0, negative values and NaN
//    switch nothing on);
//  - an amount is added to the effect's own value (the sum is capped at 1, with no lower bound);
//  - an impact intensity replaces the effect's own when it is greater than 0, and an impact phase
//    replaces it when the same overlay's on request for that effect is greater than 0. The scale
//    of an impact effect always comes from the effect.
// Strobe, mirror and kaleidoscope have on requests but no amounts; the particle and camera
// overlays have no fields. A plain value of 57 floats, in this order; all zero requests nothing.
struct MidiEffectOverlay {
    float invertIsOn = 0;
    float strobeIsOn = 0;
    float rgbSplitIsOn = 0;
    float colorWashIsOn = 0;
    float hueShiftIsOn = 0;
    float zoomIsOn = 0;
    float mirrorIsOn = 0;
    float pixelateIsOn = 0;
    float scanLinesIsOn = 0;
    float glitchIsOn = 0;
    float grainIsOn = 0;
    float vignetteIsOn = 0;
    float kaleidoscopeIsOn = 0;
    float subdropIsOn = 0;

    float invertIntensity = 0;
    float rgbSplitAmount = 0;
    float colorWashIntensity = 0;
    float hueShiftAmount = 0;
    float zoomAmount = 0;
    float pixelateBlockSize = 0;
    float scanLinesIntensity = 0;
    float glitchIntensity = 0;
    float glitchBlockHeight = 0;
    float grainIntensity = 0;
    float vignetteIntensity = 0;

    float subdropIntensity = 0;
    float subdropPhase = 0;
    float shockwaveIsOn = 0;
    float shockwaveIntensity = 0;
    float shockwavePhase = 0;
    float whiteoutIsOn = 0;
    float whiteoutIntensity = 0;
    float whiteoutPhase = 0;
    float zoompunchIsOn = 0;
    float zoompunchIntensity = 0;
    float zoompunchPhase = 0;
    float glitchslamIsOn = 0;
    float glitchslamIntensity = 0;
    float glitchslamPhase = 0;
    float spinkickIsOn = 0;
    float spinkickIntensity = 0;
    float spinkickPhase = 0;
    float bassshakeIsOn = 0;
    float bassshakeIntensity = 0;
    float bassshakePhase = 0;
    float chromapulseIsOn = 0;
    float chromapulseIntensity = 0;
    float chromapulsePhase = 0;
    float lightningIsOn = 0;
    float lightningIntensity = 0;
    float lightningPhase = 0;
    float vortexIsOn = 0;
    float vortexIntensity = 0;
    float vortexPhase = 0;
    float smearIsOn = 0;
    float smearIntensity = 0;
    float smearPhase = 0;

    static constexpr std::size_t fieldCount = 57;

    // The all-zero record that both overlays of a new effect manager hold; writers assign it to
    // clear their overlay.
    static const MidiEffectOverlay& zero();

    bool operator==(const MidiEffectOverlay&) const = default;
};

static_assert(sizeof(MidiEffectOverlay) == MidiEffectOverlay::fieldCount * sizeof(float));
