// Waveform Terrain: ridges of rolling waveforms receding to a horizon, drawn from the farthest
// to the nearest so that each ridge hides what lies behind it, under a dusky sky. The bass
// raises the ridges. param0: height, param1: speed, param2: hue.
const int ridges = 28;

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 resolution = vec2(gen.resolutionX, gen.resolutionY);
    vec2 uv = (vec2(pixel) + 0.5) / resolution; // y grows downwards
    float t = gen.time * mix(0.3, 2.0, unitValue(gen.param1));
    float height = mix(0.08, 0.35, unitValue(gen.param0)) * (0.6 + 0.8 * unitValue(gen.audioBass));
    float lineWidth = 1.5 / resolution.y;

    vec3 color = mix(vec3(0.02, 0.03, 0.08), vec3(0.12, 0.05, 0.16), uv.y);
    for (int i = 0; i < ridges; ++i) {
        float depth = float(i) / float(ridges - 1); // 0 far, 1 near
        float baseline = mix(0.32, 1.02, depth * depth);
        float x = (uv.x - 0.5) * mix(2.5, 1.0, depth); // far ridges span more of the land
        float envelope = exp(-3.0 * x * x);
        float wave = envelope * (0.5 + 0.5 * sin(9.0 * x + 2.0 * t + 0.7 * float(i))) *
                         (0.6 + 0.4 * sin(23.0 * x - 3.0 * t + 1.3 * float(i))) +
                     0.15 * sin(4.0 * x + float(i) + t);
        float y = baseline - height * mix(0.3, 1.0, depth) * wave;
        if (uv.y > y)
            color = vec3(0.01, 0.015, 0.03) * (1.0 + depth);
        float line = smoothstep(2.0 * lineWidth, 0.0, abs(uv.y - y));
        float hue = fract(0.5 + 0.3 * depth + 0.02 * gen.time + unitValue(gen.param2));
        color = mix(color, hsv2rgb(vec3(hue, 0.7, 0.45 + 0.45 * depth)), line);
    }
    writePixel(pixel, color);
}
