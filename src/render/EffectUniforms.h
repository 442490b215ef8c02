#pragma once

#include "render/EffectCatalogue.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The one block of parameters of the effect shader, rebuilt before every frame: consecutive
// 32-bit floats laid out by the effect catalogue (92 for the built-in effects: 368 bytes, no
// padding but the catalogue's pad floats). The shader side declares the same layout, generated
// from the same catalogue. Flags are 0 or 1. A new block holds the catalogue's start values; the
// renderer writes the frame geometry and source format (indices 0 to 3), EffectUniformsBuilder
// writes the effects the shader draws (the 13 basic effects, then the 11 impact effects), and the
// pad floats stay 0. The particle and camera overlays are not in the block: they reach the shader
// as a texture.
struct EffectUniforms {
    static constexpr std::size_t floatCount = EffectCatalogue::blockFloatCount;

    // Fractions of the frame's width and height shown when the frame covers the framebuffer.
    float scaleX = 1;
    float scaleY = 1;
    // Seconds since the renderer was created.
    float time = 0;
    // The source format: 0 one BGRA texture, 1 luma and chroma full range, 2 video range.
    float isYCbCr = 0;

    // The effects' fields, the reserved float and the pads: block index - frameFloatCount.
    std::array<float, floatCount - EffectCatalogue::frameFloatCount> effectFields =
        EffectCatalogue::newBlockEffectFields;

    // The effect field at a block index (EffectCatalogue::blockIndex("zoomAmount")); the frame
    // fields have their names.
    float& operator[](std::size_t blockIndex) {
        return effectFields[blockIndex - EffectCatalogue::frameFloatCount];
    }
    float operator[](std::size_t blockIndex) const {
        return effectFields[blockIndex - EffectCatalogue::frameFloatCount];
    }
};

// The layout is a contract with the shader and with the golden block: the frame fields first,
// then the effect fields, float after float, in whole vec4s (std140).
static_assert(offsetof(EffectUniforms, scaleX) == 0 && offsetof(EffectUniforms, scaleY) == 4 &&
              offsetof(EffectUniforms, time) == 8 && offsetof(EffectUniforms, isYCbCr) == 12);
static_assert(offsetof(EffectUniforms, effectFields) ==
              EffectCatalogue::frameFloatCount * sizeof(float));
static_assert(sizeof(EffectUniforms) == EffectUniforms::floatCount * sizeof(float));
static_assert(sizeof(EffectUniforms) % 16 == 0, "std140 declares the block as whole vec4s");
static_assert(std::is_standard_layout_v<EffectUniforms> &&
              std::is_trivially_copyable_v<EffectUniforms>);
