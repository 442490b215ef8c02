// Noise Field: slowly flowing, domain-warped layers of simplex noise, coloured along a drifting
// band of hues. The bass widens the warp, the mid level pushes the hues, the overall level
// brightens. param0: scale, param1: speed, param2: hue.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel);
    float scale = mix(1.0, 4.0, unitValue(gen.param0));
    float t = gen.time * mix(0.05, 0.6, unitValue(gen.param1));
    float bass = unitValue(gen.audioBass);

    vec3 q = vec3(p * scale, t);
    vec2 warp = vec2(snoise(q + vec3(0.0, 0.0, 11.3)), snoise(q + vec3(5.2, 1.3, 7.1)));
    vec3 x = q + vec3(warp * (0.6 + 0.8 * bass), 0.0);
    float value = 0.0;
    float amplitude = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        value += amplitude * snoise(x);
        x = x * 2.03 + vec3(1.7, 9.2, 0.35 * t);
        amplitude *= 0.5;
    }
    float v = smoothstep(-0.6, 0.6, value);
    float hue = fract(unitValue(gen.param2) + 0.45 * v + 0.02 * gen.time +
                      0.15 * unitValue(gen.audioMid));
    float brightness = mix(0.08, 0.88, v) * (0.85 + 0.15 * unitValue(gen.audioRMS));
    writePixel(pixel, hsv2rgb(vec3(hue, mix(0.85, 0.55, v), brightness)));
}
