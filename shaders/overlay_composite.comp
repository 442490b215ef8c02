#version 430 core

// Lays the processed camera over the particles. Both inputs cover the whole target, whatever
// their own sizes, so each output pixel samples them at the same place of the target. All
// three pictures carry premultiplied alpha.
layout(local_size_x = 16, local_size_y = 16) in;

layout(binding = 0) uniform sampler2D cameraTexture;
layout(binding = 1) uniform sampler2D particleTexture;
layout(rgba8, binding = 0) writeonly uniform image2D compositeTexture;

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(compositeTexture);
    if (any(greaterThanEqual(pixel, size)))
        return;
    vec2 place = (vec2(pixel) + 0.5) / vec2(size);
    vec4 camera = textureLod(cameraTexture, place, 0.0);
    vec4 particles = textureLod(particleTexture, place, 0.0);
    imageStore(compositeTexture, pixel, camera + particles * (1.0 - camera.a));
}
