#version 430 core

// Clears the particle output to transparent black (what the renderer shows without overlay).
layout(local_size_x = 16, local_size_y = 16) in;

layout(rgba8, binding = 0) writeonly uniform image2D outputTexture;

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(pixel, imageSize(outputTexture))))
        return;
    imageStore(outputTexture, pixel, vec4(0.0));
}
