#version 430 core

// Compiled before every generator kernel. One invocation writes one pixel of the output; the
// grid is rounded up to whole 16 by 16 groups, so a kernel returns early for pixels beyond the
// output (isInsideOutput). Pixel (0, 0) is the top-left corner of the picture.
layout(local_size_x = 16, local_size_y = 16) in;

// Filled for every frame by the source: twelve floats, 48 bytes, no gaps.
layout(std140, binding = 0) uniform GeneratorUniforms {
    float time;        // seconds since the source was made
    float resolutionX; // output size in pixels
    float resolutionY;
    float _pad0;
    float audioBass;   // live audio levels, 0 to 1
    float audioMid;
    float audioHigh;
    float audioRMS;
    float param0;      // 0.5, 0.5, 0.5 and 0 for the built-in generators
    float param1;
    float param2;
    float param3;
} gen;

layout(rgba8, binding = 0) writeonly uniform image2D outputTexture;
// The picture of the dispatch before (all zero at first); bound only for kernels with feedback.
layout(rgba8, binding = 1) readonly uniform image2D previousFrame;

const float pi = 3.14159265359;
const float tau = 6.28318530718;

bool isInsideOutput(ivec2 pixel) {
    return pixel.x < int(gen.resolutionX) && pixel.y < int(gen.resolutionY);
}

// The pixel's centre with the origin in the middle of the picture, y from -1 (top) to 1
// (bottom) and x in the same unit (so circles stay round at any aspect ratio).
vec2 centeredPosition(ivec2 pixel) {
    vec2 resolution = vec2(gen.resolutionX, gen.resolutionY);
    return (2.0 * (vec2(pixel) + 0.5) - resolution) / resolution.y;
}

// A live level or parameter limited to 0…1, so that no value can blank or burn out a picture.
float unitValue(float value) {
    return clamp(value, 0.0, 1.0);
}

void writePixel(ivec2 pixel, vec3 color) {
    imageStore(outputTexture, pixel, vec4(clamp(color, 0.0, 1.0), 1.0));
}

// A pseudo-random value in [0, 1) for a 2-D point.
float hash(vec2 p) {
    vec3 q = fract(p.xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// Hue, saturation, value (each 0…1) to RGB.
vec3 hsv2rgb(vec3 c) {
    const vec4 k = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + k.xyz) * 6.0 - k.www);
    return c.z * mix(k.xxx, clamp(p - k.xxx, 0.0, 1.0), c.y);
}

// RGB to hue, saturation, value (each 0…1).
vec3 rgb2hsv(vec3 c) {
    const vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    const float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

// 3-D simplex noise in about -1…1: a smooth, non-repeating field, used with time as the third
// coordinate for motion.
vec3 mod289(vec3 x) {
    return x - floor(x * (1.0 / 289.0)) * 289.0;
}

vec4 mod289(vec4 x) {
    return x - floor(x * (1.0 / 289.0)) * 289.0;
}

vec4 permute(vec4 x) {
    return mod289(((x * 34.0) + 1.0) * x);
}

vec4 taylorInvSqrt(vec4 r) {
    return 1.79284291400159 - 0.85373472095314 * r;
}

float snoise(vec3 v) {
    const vec2 c = vec2(1.0 / 6.0, 1.0 / 3.0);
    const vec4 d = vec4(0.0, 0.5, 1.0, 2.0);

    // The simplex cell and the corners' offsets.
    vec3 i = floor(v + dot(v, c.yyy));
    vec3 x0 = v - i + dot(i, c.xxx);
    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g.xyz, l.zxy);
    vec3 i2 = max(g.xyz, l.zxy);
    vec3 x1 = x0 - i1 + c.xxx;
    vec3 x2 = x0 - i2 + c.yyy;
    vec3 x3 = x0 - d.yyy;

    // Gradients from a permutation of the corner indices, on a 7 by 7 ring.
    i = mod289(i);
    vec4 p = permute(permute(permute(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y +
                             vec4(0.0, i1.y, i2.y, 1.0)) +
                     i.x + vec4(0.0, i1.x, i2.x, 1.0));
    const float n = 0.142857142857; // 1 / 7
    vec3 ns = n * d.wyz - d.xzx;
    vec4 j = p - 49.0 * floor(p * ns.z * ns.z);
    vec4 gx = floor(j * ns.z);
    vec4 gy = floor(j - 7.0 * gx);
    vec4 x = gx * ns.x + ns.yyyy;
    vec4 y = gy * ns.x + ns.yyyy;
    vec4 h = 1.0 - abs(x) - abs(y);
    vec4 b0 = vec4(x.xy, y.xy);
    vec4 b1 = vec4(x.zw, y.zw);
    vec4 s0 = floor(b0) * 2.0 + 1.0;
    vec4 s1 = floor(b1) * 2.0 + 1.0;
    vec4 sh = -step(h, vec4(0.0));
    vec4 a0 = b0.xzyw + s0.xzyw * sh.xxyy;
    vec4 a1 = b1.xzyw + s1.xzyw * sh.zzww;
    vec3 p0 = vec3(a0.xy, h.x);
    vec3 p1 = vec3(a0.zw, h.y);
    vec3 p2 = vec3(a1.xy, h.z);
    vec3 p3 = vec3(a1.zw, h.w);
    vec4 norm = taylorInvSqrt(vec4(dot(p0, p0), dot(p1, p1), dot(p2, p2), dot(p3, p3)));
    p0 *= norm.x;
    p1 *= norm.y;
    p2 *= norm.z;
    p3 *= norm.w;

    // The corners' contributions, each falling off with the fourth power of its distance.
    vec4 m = max(0.6 - vec4(dot(x0, x0), dot(x1, x1), dot(x2, x2), dot(x3, x3)), 0.0);
    m = m * m;
    return 42.0 * dot(m * m, vec4(dot(p0, x0), dot(p1, x1), dot(p2, x2), dot(p3, x3)));
}
