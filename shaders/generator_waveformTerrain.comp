// Waveform Terrain: ridges of rolling waveforms receding to a horizon under a dusky sky, each
// ridge hiding what lies behind it. The bass raises the ridges. param0: height, param1: speed,
// param2: hue.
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

    // From the nearest ridge to the farthest: each ridge's line lies over what is behind it, and
    // the first ridge whose land covers the pixel hides everything farther.
    vec3 color = vec3(0.0);
    float seeThrough = 1.0;
    bool isLand = false;
    for (int i = ridges - 1; i >= 0; --i) {
        float depth = float(i) / float(ridges - 1); // 0 far, 1 near
        float baseline = mix(0.32, 1.02, depth * depth);
        float x = (uv.x - 0.5) * mix(2.5, 1.0, depth); // far ridges span more of the land
        float envelope = exp(-3.0 * x * x);
        float wave = envelope * (0.5 + 0.5 * sin(9.0 * x + 2.0 * t + 0.7 * float(i))) *
                         (0.6 + 0.4 * sin(23.0 * x - 3.0 * t + 1.3 * float(i))) +
                     0.15 * sin(4.0 * x + float(i) + t);
        float y = baseline - height * mix(0.3, 1.0, depth) * wave;
        float line = smoothstep(2.0 * lineWidth, 0.0, abs(uv.y - y));
        if (line > 0.0) {
            float hue = fract(0.5 + 0.3 * depth + 0.02 * gen.time + unitValue(gen.param2));
            color += seeThrough * line * hsv2rgb(vec3(hue, 0.7, 0.45 + 0.45 * depth));
            seeThrough *= 1.0 - line;
        }
        if (uv.y > y) {
            color += seeThrough * vec3(0.01, 0.015, 0.03) * (1.0 + depth);
            isLand = true;
            break;
        }
    }
    if (!isLand)
        color += seeThrough * mix(vec3(0.02, 0.03, 0.08), vec3(0.12, 0.05, 0.16), uv.y);
    writePixel(pixel, color);
}
