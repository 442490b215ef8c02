#pragma once

#include <cstddef>

// The block every generator kernel receives (binding 0, std140): twelve 32-bit floats in this
// order, no gaps, 48 bytes. The GLSL declaration of the same name in generator_preamble.glsl
// has the same fields at the same offsets.
struct GeneratorUniforms {
    float time = 0;        // seconds since the source was made
    float resolutionX = 0; // output width in pixels
    float resolutionY = 0; // output height in pixels
    float _pad0 = 0;
    float audioBass = 0;
    float audioMid = 0;
    float audioHigh = 0;
    float audioRMS = 0;
    float param0 = 0;
    float param1 = 0;
    float param2 = 0;
    float param3 = 0;
};

static_assert(sizeof(GeneratorUniforms) == 48);
static_assert(offsetof(GeneratorUniforms, time) == 0);
static_assert(offsetof(GeneratorUniforms, resolutionX) == 4);
static_assert(offsetof(GeneratorUniforms, resolutionY) == 8);
static_assert(offsetof(GeneratorUniforms, _pad0) == 12);
static_assert(offsetof(GeneratorUniforms, audioBass) == 16);
static_assert(offsetof(GeneratorUniforms, audioMid) == 20);
static_assert(offsetof(GeneratorUniforms, audioHigh) == 24);
static_assert(offsetof(GeneratorUniforms, audioRMS) == 28);
static_assert(offsetof(GeneratorUniforms, param0) == 32);
static_assert(offsetof(GeneratorUniforms, param1) == 36);
static_assert(offsetof(GeneratorUniforms, param2) == 40);
static_assert(offsetof(GeneratorUniforms, param3) == 44);
