// Lissajous: two glowing figures traced by points swinging at 3:2 and 5:4, their phases
// drifting so that the figures turn and fold, over a dim blue ground. The bass thickens the
// lines, the high level brightens them. param0: size, param1: speed, param2: hue.
const int segments = 80;

float distanceToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float along = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-8), 0.0, 1.0);
    return length(p - a - along * ab);
}

vec2 figurePoint(float s, vec2 frequencies, float phase, float size) {
    return size * vec2(1.5 * sin(frequencies.x * s + phase), sin(frequencies.y * s));
}

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel);
    float t = gen.time * mix(0.1, 1.0, unitValue(gen.param1));
    float size = mix(0.5, 0.95, unitValue(gen.param0));
    float width = 0.004 + 0.006 * unitValue(gen.audioBass);

    vec3 color = vec3(0.02, 0.03, 0.07) * (1.6 - 0.5 * length(p));
    for (int figure = 0; figure < 2; ++figure) {
        vec2 frequencies = figure == 0 ? vec2(3.0, 2.0) : vec2(5.0, 4.0);
        float phase = t * (figure == 0 ? 1.0 : -0.7);
        float nearest = 1e6;
        vec2 previous = figurePoint(0.0, frequencies, phase, size * (1.0 - 0.25 * figure));
        for (int i = 1; i <= segments; ++i) {
            float s = tau * float(i) / float(segments);
            vec2 next = figurePoint(s, frequencies, phase, size * (1.0 - 0.25 * figure));
            nearest = min(nearest, distanceToSegment(p, previous, next));
            previous = next;
        }
        float glow = width / (nearest + width) * smoothstep(0.25, 0.0, nearest);
        float hue = fract(0.55 + 0.25 * figure + 0.03 * gen.time + unitValue(gen.param2));
        float value = 0.75 + 0.2 * unitValue(gen.audioHigh);
        color = max(color, glow * hsv2rgb(vec3(hue, 0.7, value)));
    }
    writePixel(pixel, color);
}
