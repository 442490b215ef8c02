#version 430 core

// Moves every particle by one step, from the current buffer into the next. The density decides
// how many of the 5000 records are alive (100 at 0, all at 1); the others are emptied. An empty
// or expired particle is born again where its style starts it:
//   style below 0.25: embers rising from the bottom edge;
//   below 0.5: snow falling from the top edge, swaying;
//   below 0.75: bursts from the centre, pushed out harder by the bass;
//   otherwise: fireflies anywhere, wandering.
// Speed scales every motion; the colour mode picks warm white, a rainbow drifting over time, or
// colours led by the bass, mid and high levels.
layout(local_size_x = 256) in;

#include "overlay_particles.glsl"

layout(std430, binding = 0) readonly buffer CurrentParticles {
    Particle current[];
};
layout(std430, binding = 1) writeonly buffer NextParticles {
    Particle next[];
};

vec3 hueColor(float hue) {
    return clamp(abs(mod(hue * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}

vec3 particleColor(float seed) {
    float mode = params.colorMode;
    if (mode < 0.33)
        return mix(vec3(1.0, 0.85, 0.6), vec3(1.0), seed);
    if (mode < 0.66)
        return mix(hueColor(fract(seed + params.time * 0.05)), vec3(1.0), 0.15);
    vec3 bands = vec3(params.bass, params.mid, params.high);
    return normalize(vec3(0.3) + bands * vec3(1.0, 0.7, 1.0) + seed * vec3(0.0, 0.2, 0.4));
}

Particle born(uint index) {
    float base = float(index) * 7.31 + params.seed;
    float r1 = random01(base);
    float r2 = random01(base + 1.7);
    float r3 = random01(base + 3.1);
    float style = params.style;
    Particle p;
    if (style < 0.25) {
        p.position = vec2(r1, 1.02 + 0.1 * r2);
        p.velocity = vec2((r3 - 0.5) * 0.05, -(0.1 + 0.2 * r2));
    } else if (style < 0.5) {
        p.position = vec2(r1, -0.02 - 0.1 * r2);
        p.velocity = vec2((r3 - 0.5) * 0.04, 0.08 + 0.12 * r2);
    } else if (style < 0.75) {
        float angle = 6.28318531 * r1;
        float push = (0.1 + 0.3 * r2) * (1.0 + 2.0 * unitValue(params.bass));
        p.position = vec2(0.5) + 0.02 * vec2(cos(angle), sin(angle));
        p.velocity = push * vec2(cos(angle), sin(angle) * params.width / max(params.height, 1.0));
    } else {
        p.position = vec2(r1, r2);
        p.velocity = (vec2(r3, random01(base + 5.3)) - 0.5) * 0.05;
    }
    p.maxLife = 2.0 + 4.0 * r3;
    p.life = p.maxLife;
    p.seed = random01(base + 9.7);
    p.size = 0.5 + random01(base + 7.7);
    p.color = vec4(particleColor(p.seed), 1.0);
    return p;
}

void main() {
    uint index = gl_GlobalInvocationID.x;
    if (index >= maxParticles)
        return;
    float aliveCount = mix(100.0, float(maxParticles), unitValue(params.density));
    if (float(index) >= aliveCount) {
        Particle empty;
        empty.position = vec2(0.0);
        empty.velocity = vec2(0.0);
        empty.color = vec4(0.0);
        empty.life = 0.0;
        empty.maxLife = 0.0;
        empty.size = 0.0;
        empty.seed = 0.0;
        next[index] = empty;
        return;
    }
    Particle p = current[index];
    if (!(p.life > 0.0))
        p = born(index);
    float pace = mix(0.2, 2.0, unitValue(params.speed)) * (1.0 + unitValue(params.mid));
    float step = params.deltaTime * pace;
    if (params.style < 0.75 && params.style >= 0.25 && params.style < 0.5)
        p.velocity.x = 0.03 * sin(params.time * 1.5 + p.seed * 20.0);
    if (params.style >= 0.75)
        p.velocity += (vec2(random01(p.seed + params.seed), random01(p.seed * 3.0 + params.seed)) -
                       0.5) * 0.2 * step;
    p.position += p.velocity * step;
    p.life -= params.deltaTime;
    if (any(lessThan(p.position, vec2(-0.15))) || any(greaterThan(p.position, vec2(1.15))))
        p.life = 0.0;
    p.color.rgb = p.life > 0.0 ? p.color.rgb : vec3(0.0);
    next[index] = p;
}
