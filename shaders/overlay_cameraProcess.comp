#version 430 core

// Turns the latest camera picture into the camera overlay, with premultiplied alpha. The
// picture covers the output with its aspect kept (cropped at the sides or top and bottom) and
// is mirrored left to right while flipHorizontal is above 0.5. The mode is read with the bounds
// the camera effect shows (0.17, 0.5, 0.83):
//   silhouette: the parts brighter than the threshold, filled with one colour (white when the
//     hue control is 0), with edges softened by the softness control;
//   edge detection: the outlines of the picture (a Sobel filter on its brightness), as strong
//     as the sensitivity allows, as thick as the thickness control says, in one colour;
//   chroma key: the picture with the colours near the key hue removed; the tolerance widens the
//     removed hues, the range softens the border;
//   raw: the picture as it is.
// The opacity scales the result in every mode.
layout(local_size_x = 16, local_size_y = 16) in;

layout(binding = 0) uniform sampler2D cameraFrame;
layout(rgba8, binding = 0) writeonly uniform image2D outputTexture;

layout(std140, binding = 0) uniform CameraProcessUniforms {
    float mode;
    float threshold;
    float opacity;
    float param1;
    float param2;
    float flipHorizontal;
    float outputWidth;
    float outputHeight;
} params;

const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);

float unitValue(float value) {
    return clamp(value, 0.0, 1.0);
}

vec3 hueColor(float hue) {
    return clamp(abs(mod(hue * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}

// White for a hue control of 0, else a bright colour of that hue.
vec3 controlColor(float hue) {
    return hue <= 0.0 ? vec3(1.0) : mix(hueColor(hue), vec3(1.0), 0.15);
}

vec3 rgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

// Where the output's place falls in the camera picture.
vec2 cameraPlace(vec2 place) {
    vec2 frameSize = vec2(textureSize(cameraFrame, 0));
    float outputAspect = params.outputWidth / max(params.outputHeight, 1.0);
    float frameAspect = frameSize.x / max(frameSize.y, 1.0);
    vec2 scale = frameAspect > outputAspect ? vec2(outputAspect / frameAspect, 1.0)
                                            : vec2(1.0, frameAspect / outputAspect);
    if (params.flipHorizontal > 0.5)
        place.x = 1.0 - place.x;
    return 0.5 + (place - 0.5) * scale;
}

float lumaAt(vec2 place) {
    return dot(textureLod(cameraFrame, place, 0.0).rgb, LUMA);
}

vec4 premultiplied(vec3 color, float alpha) {
    float a = unitValue(alpha) * unitValue(params.opacity);
    return vec4(color * a, a);
}

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(outputTexture);
    if (any(greaterThanEqual(pixel, size)))
        return;
    vec2 place = cameraPlace((vec2(pixel) + 0.5) / vec2(size));
    vec3 camera = textureLod(cameraFrame, place, 0.0).rgb;
    vec4 result;
    if (params.mode < 0.17) {
        float softness = 0.01 + 0.25 * unitValue(params.param2);
        float inside = smoothstep(params.threshold - softness, params.threshold + softness,
                                  dot(camera, LUMA));
        result = premultiplied(controlColor(params.param1), inside);
    } else if (params.mode < 0.5) {
        vec2 texel = (1.0 + 3.0 * unitValue(params.param2)) / vec2(size);
        float tl = lumaAt(place + texel * vec2(-1, -1)), t = lumaAt(place + texel * vec2(0, -1));
        float tr = lumaAt(place + texel * vec2(1, -1)), l = lumaAt(place + texel * vec2(-1, 0));
        float r = lumaAt(place + texel * vec2(1, 0)), bl = lumaAt(place + texel * vec2(-1, 1));
        float b = lumaAt(place + texel * vec2(0, 1)), br = lumaAt(place + texel * vec2(1, 1));
        float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
        float gy = (bl + 2.0 * b + br) - (tl + 2.0 * t + tr);
        float edgeFloor = 0.05 + 0.5 * unitValue(params.threshold);
        float edge = smoothstep(edgeFloor, edgeFloor + 0.1, length(vec2(gx, gy)));
        result = premultiplied(controlColor(params.param1), edge);
    } else if (params.mode < 0.83) {
        vec3 hsv = rgbToHsv(camera);
        float hueDistance = abs(hsv.x - fract(params.param1));
        hueDistance = min(hueDistance, 1.0 - hueDistance);
        float width = 0.5 * unitValue(params.threshold);
        float border = 0.001 + 0.1 * unitValue(params.param2);
        float kept = smoothstep(width, width + border, hueDistance);
        // Greys and dark parts carry no hue to key on: they stay.
        kept = max(kept, 1.0 - smoothstep(0.15, 0.25, min(hsv.y, hsv.z)));
        result = premultiplied(camera, kept);
    } else {
        result = premultiplied(camera, 1.0);
    }
    imageStore(outputTexture, pixel, result);
}
