// Spiral: logarithmic spiral arms turning outwards from a dark centre, their hue rippling along
// the radius. The bass sharpens the arms, the mid level pushes the hues. param0: arm count,
// param1: twist, param2: hue.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel);
    float radius = max(length(p), 1e-4);
    float angle = atan(p.y, p.x + 1e-6);
    float arms = floor(mix(3.0, 7.0, unitValue(gen.param0)));
    float twist = mix(2.0, 10.0, unitValue(gen.param1));

    float wave = sin(arms * angle + twist * log(radius) - 2.0 * gen.time);
    float sharpness = 1.0 + 3.0 * unitValue(gen.audioBass);
    float arm = pow(0.5 + 0.5 * wave, sharpness);
    float hue = fract(0.6 + 0.15 * sin(2.0 * log(radius) - 0.3 * gen.time) + 0.02 * gen.time +
                      unitValue(gen.param2) + 0.2 * unitValue(gen.audioMid));
    float value = 0.12 + 0.7 * arm * smoothstep(0.0, 0.15, radius);
    value *= 1.0 - 0.35 * smoothstep(0.8, 1.6, radius);
    writePixel(pixel, hsv2rgb(vec3(hue, 0.7, value)));
}
