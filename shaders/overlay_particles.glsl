// Shared by the particle kernels: the particle record, the block of every step and the number
// of particles. Positions are fractions of the output (0, 0 at the top left), so the simulation
// does not depend on the output's size.

// One particle, 48 bytes. A record whose life is 0 is empty: the update kernel gives it a new
// particle (new buffers are all zero, so every particle is born on the first step).
struct Particle {
    vec2 position; // 0…1 across and down the output
    vec2 velocity; // output widths and heights per second
    vec4 color;    // straight (not premultiplied) colour
    float life;    // seconds left
    float maxLife; // seconds at birth
    float size;    // radius factor of this particle
    float seed;    // its own random value, 0…1
};

// Filled for every step: sixteen floats, 64 bytes.
layout(std140, binding = 0) uniform ParticleUniforms {
    float time;      // seconds since the particle source was made
    float deltaTime; // seconds since the step before (1/30 for the first, at most 0.1)
    float width;     // output size in pixels
    float height;
    float bass;      // live audio levels, 0…1
    float mid;
    float high;
    float rms;
    float style;     // the Particles effect's settings, 0…1
    float density;
    float speed;
    float particleSize;
    float colorMode;
    float opacity;
    float seed;      // a fresh random value, 0…1000, for every step
    float _pad;
} params;

const uint maxParticles = 5000u;

float unitValue(float value) {
    return clamp(value, 0.0, 1.0);
}

// A repeatable pseudo-random value in [0, 1) for a number.
float random01(float n) {
    return fract(sin(n * 12.9898 + 78.233) * 43758.5453);
}
