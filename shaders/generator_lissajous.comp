// Lissajous: two glowing figures traced by points swinging at 3:2 and 5:4, their phases
// drifting so that the figures turn and fold, over a dim blue ground. The bass thickens the
// lines, the high level brightens them. param0: size, param1: speed, param2: hue.
vec2 figurePoint(float s, vec2 frequencies, float phase, vec2 size) {
    return size * vec2(sin(frequencies.x * s + phase), sin(frequencies.y * s));
}

vec2 figureTangent(float s, vec2 frequencies, float phase, vec2 size) {
    return size * frequencies * vec2(cos(frequencies.x * s + phase), cos(frequencies.y * s));
}

float distanceToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float along = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-8), 0.0, 1.0);
    return length(p - a - along * ab);
}

// The distance to the figure, measured to a short piece of it at each place where it crosses
// the pixel's column: sin(a·s + phase) = x has two solutions in every turn of a·s, so there are
// 2a of them, far fewer than the pieces of a traced outline.
float distanceToFigure(vec2 p, vec2 frequencies, float phase, vec2 size) {
    float crossing = asin(clamp(p.x / size.x, -1.0, 1.0));
    float nearest = 1e6;
    for (int turn = 0; turn < int(frequencies.x); ++turn) {
        for (int branch = 0; branch < 2; ++branch) {
            float angle = (branch == 0 ? crossing : pi - crossing) + tau * float(turn);
            float s = (angle - phase) / frequencies.x;
            vec2 point = figurePoint(s, frequencies, phase, size);
            vec2 piece = 0.02 * figureTangent(s, frequencies, phase, size);
            nearest = min(nearest, distanceToSegment(p, point - piece, point + piece));
        }
    }
    return nearest;
}

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel);
    float t = gen.time * mix(0.1, 1.0, unitValue(gen.param1));
    float scale = mix(0.5, 0.95, unitValue(gen.param0));
    float width = 0.004 + 0.006 * unitValue(gen.audioBass);

    vec3 color = vec3(0.02, 0.03, 0.07) * (1.6 - 0.5 * length(p));
    for (int figure = 0; figure < 2; ++figure) {
        vec2 frequencies = figure == 0 ? vec2(3.0, 2.0) : vec2(5.0, 4.0);
        float phase = t * (figure == 0 ? 1.0 : -0.7);
        vec2 size = scale * (1.0 - 0.25 * float(figure)) * vec2(1.5, 1.0);
        float nearest = distanceToFigure(p, frequencies, phase, size);
        float glow = width / (nearest + width) * smoothstep(0.25, 0.0, nearest);
        float hue = fract(0.55 + 0.25 * float(figure) + 0.03 * gen.time + unitValue(gen.param2));
        float value = 0.75 + 0.2 * unitValue(gen.audioHigh);
        color = max(color, glow * hsv2rgb(vec3(hue, 0.7, value)));
    }
    writePixel(pixel, color);
}
