// Voronoi: cells around slowly orbiting seeds, each in its own shade, with dark borders that
// the bass widens. param0: cell count, param1: speed, param2: hue.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel) * mix(2.0, 8.0, unitValue(gen.param0));
    float t = gen.time * mix(0.2, 1.5, unitValue(gen.param1));
    vec2 cell = floor(p);
    vec2 within = fract(p);

    float nearest = 8.0;
    float second = 8.0;
    vec2 nearestCell = cell;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 neighbour = cell + vec2(x, y);
            vec2 seed = 0.5 + 0.4 * sin(t + tau * vec2(hash(neighbour), hash(neighbour + 17.3)));
            vec2 toSeed = vec2(x, y) + seed - within;
            float d = dot(toSeed, toSeed);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                nearestCell = neighbour;
            } else if (d < second) {
                second = d;
            }
        }
    }
    float border = sqrt(second) - sqrt(nearest);
    float hue = fract(0.3 * hash(nearestCell) + unitValue(gen.param2) + 0.02 * gen.time);
    float value = 0.45 + 0.35 * hash(nearestCell + 3.1);
    vec3 color = hsv2rgb(vec3(hue, 0.65, value)) * (0.7 + 0.3 * (1.0 - sqrt(nearest)));
    color *= 0.85 + 0.15 * unitValue(gen.audioRMS);
    float edge = smoothstep(0.02, 0.08 + 0.08 * unitValue(gen.audioBass), border);
    writePixel(pixel, mix(vec3(0.04, 0.03, 0.05), color, edge));
}
