#version 430 core

// Draws every living particle of the buffer just written as a soft disc into the output, with
// premultiplied alpha. A particle fades in and out over its life; its radius follows the Size
// setting and the overall audio level. Discs that overlap overwrite each other.
layout(local_size_x = 256) in;

#include "overlay_particles.glsl"

layout(std430, binding = 0) readonly buffer Particles {
    Particle particles[];
};
layout(rgba8, binding = 0) writeonly uniform image2D outputTexture;

void main() {
    uint index = gl_GlobalInvocationID.x;
    if (index >= maxParticles)
        return;
    Particle p = particles[index];
    if (!(p.life > 0.0) || !(p.maxLife > 0.0))
        return;
    ivec2 size = imageSize(outputTexture);
    float age = 1.0 - p.life / p.maxLife;
    float fade = smoothstep(0.0, 0.1, age) * smoothstep(0.0, 0.25, p.life / p.maxLife);
    float scale = float(size.x) / 480.0;
    float radius = clamp((1.0 + 5.0 * unitValue(params.particleSize)) * p.size * scale *
                             (1.0 + 0.5 * unitValue(params.rms)),
                         0.75, 12.0);
    vec2 centre = p.position * vec2(size);
    int reach = int(ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            ivec2 pixel = ivec2(centre) + ivec2(dx, dy);
            if (any(lessThan(pixel, ivec2(0))) || any(greaterThanEqual(pixel, size)))
                continue;
            float distance = length(vec2(pixel) + 0.5 - centre);
            float falloff = 1.0 - smoothstep(radius * 0.4, radius, distance);
            float alpha = unitValue(params.opacity) * fade * falloff;
            if (alpha <= 0.0)
                continue;
            imageStore(outputTexture, pixel, vec4(p.color.rgb * alpha, alpha));
        }
    }
}
