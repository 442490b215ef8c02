#pragma once

// The block every particle step hands the update and render kernels: sixteen floats, 64 bytes,
// laid out as the kernels' uniform block (std140, no gaps).
struct ParticleUniforms {
    float time = 0;      // seconds since the particle source was made
    float deltaTime = 0; // seconds since the step before: 1/30 for the first, at most 0.1
    float width = 0;     // the output size after the width cap, in pixels
    float height = 0;
    float bass = 0;
    float mid = 0;
    float high = 0;
    float rms = 0;
    float style = 0;
    float density = 0;
    float speed = 0;
    float particleSize = 0;
    float colorMode = 0;
    float opacity = 0;
    float seed = 0; // fresh for every step, 0…1000
    float _pad = 0;
};

static_assert(sizeof(ParticleUniforms) == 64);
