#pragma once

#include <cstddef>
#include <type_traits>

// The one block of parameters of the effect shader, rebuilt before every frame: 92 consecutive
// 32-bit floats (368 bytes, no padding but the named pad fields). The shader side declares the
// same layout. Flags are 0 or 1. A new block holds the defaults below; the renderer writes the
// frame geometry and source format (indices 0 to 3), EffectUniformsBuilder writes the 24 effects
// the shader draws (the 13 basic effects, then the 11 impact effects), and the pad fields stay 0.
// The particle and camera overlays are not in the block: they reach the shader as a texture.
struct EffectUniforms {
    // Fractions of the frame's width and height shown when the frame covers the drawable.
    float scaleX = 1;
    float scaleY = 1;
    // Seconds since the renderer was created.
    float time = 0;
    // The source format: 0 one BGRA texture, 1 luma and chroma full range, 2 video range.
    float isYCbCr = 0;

    // The basic effects: each on flag, then the effect's parameters in its own order. Amounts
    // that the overlays add to are capped at 1.
    float invertIsOn = 0;
    float invertIntensity = 0;
    float strobeIsOn = 0;
    float strobeSpeed = 0;
    float strobeDutyCycle = 0.5f;
    float rgbSplitIsOn = 0;
    float rgbSplitAmount = 0;
    float rgbSplitAngle = 0;
    float colorWashIsOn = 0;
    float colorWashHue = 0;
    float colorWashSaturation = 1;
    float colorWashIntensity = 0.5f;
    float hueShiftIsOn = 0;
    float hueShiftAmount = 0;
    float zoomIsOn = 0;
    float zoomAmount = 0;
    float zoomCenterX = 0.5f;
    float zoomCenterY = 0.5f;
    float mirrorIsOn = 0;
    float mirrorMode = 0;
    float mirrorOffset = 0.5f;
    float pixelateIsOn = 0;
    float pixelateBlockSize = 0;
    float scanLinesIsOn = 0;
    float scanLinesDensity = 0.5f;
    float scanLinesIntensity = 0.5f;
    float scanLinesSpeed = 0;
    float glitchIsOn = 0;
    float glitchIntensity = 0;
    float glitchBlockHeight = 0.5f;
    float grainIsOn = 0;
    float grainIntensity = 0;
    float grainSize = 0.5f;
    float vignetteIsOn = 0;
    float vignetteIntensity = 0.5f;
    float vignetteRadius = 0.5f;
    float kaleidoscopeIsOn = 0;
    float kaleidoscopeSegments = 0.5f;
    float kaleidoscopeRotation = 0;

    // Always 0.
    float _pad1 = 0;

    // The impact effects: on flag, intensity, phase and scale of each.
    float subdropIsOn = 0;
    float subdropIntensity = 0;
    float subdropPhase = 0;
    float subdropScale = 0.6f;
    float shockwaveIsOn = 0;
    float shockwaveIntensity = 0;
    float shockwavePhase = 0;
    float shockwaveScale = 0.5f;
    float whiteoutIsOn = 0;
    float whiteoutIntensity = 0;
    float whiteoutPhase = 0;
    float whiteoutScale = 0.7f;
    float zoompunchIsOn = 0;
    float zoompunchIntensity = 0;
    float zoompunchPhase = 0;
    float zoompunchScale = 0.5f;
    float glitchslamIsOn = 0;
    float glitchslamIntensity = 0;
    float glitchslamPhase = 0;
    float glitchslamScale = 0.6f;
    float spinkickIsOn = 0;
    float spinkickIntensity = 0;
    float spinkickPhase = 0;
    float spinkickScale = 0.5f;
    float bassshakeIsOn = 0;
    float bassshakeIntensity = 0;
    float bassshakePhase = 0;
    float bassshakeScale = 0.6f;
    float chromapulseIsOn = 0;
    float chromapulseIntensity = 0;
    float chromapulsePhase = 0;
    float chromapulseScale = 0.6f;
    float lightningIsOn = 0;
    float lightningIntensity = 0;
    float lightningPhase = 0;
    float lightningScale = 0.7f;
    float vortexIsOn = 0;
    float vortexIntensity = 0;
    float vortexPhase = 0;
    float vortexScale = 0.55f;
    float smearIsOn = 0;
    float smearIntensity = 0;
    float smearPhase = 0;
    float smearScale = 0.55f;

    // Always 0.
    float _reserved = 0;
    float _pad2 = 0;
    float _pad3 = 0;
    float _pad4 = 0;

    static constexpr std::size_t floatCount = 92;
};

static_assert(sizeof(EffectUniforms) == 368, "the effect shader reads exactly 368 bytes");
static_assert(sizeof(EffectUniforms) == EffectUniforms::floatCount * sizeof(float));
static_assert(std::is_standard_layout_v<EffectUniforms> &&
              std::is_trivially_copyable_v<EffectUniforms>);
