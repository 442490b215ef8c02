// Digital Rain: columns of flickering glyphs falling at their own speeds, each led by a pale
// head and fading behind it, on a faint green ground. The bass speeds the fall, the high level
// quickens the flicker. param0: glyph size, param1: speed.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    float rows = floor(mix(48.0, 20.0, unitValue(gen.param0)));
    vec2 cellSize = vec2(0.7, 1.0) * (gen.resolutionY / rows);
    vec2 position = vec2(pixel) + 0.5;
    vec2 cell = floor(position / cellSize);

    // Each column's own speed (rows a second), trail length and start.
    float columnSeed = hash(vec2(cell.x, 7.3));
    float speed = mix(4.0, 14.0, columnSeed) * mix(0.5, 2.0, unitValue(gen.param1)) *
                  (1.0 + 0.5 * unitValue(gen.audioBass));
    float trail = mix(8.0, 24.0, hash(vec2(cell.x, 1.9)));
    float cycle = rows + trail;
    float head = mod(gen.time * speed + 37.0 * columnSeed * cycle, cycle);
    float behind = head - cell.y;
    float intensity = behind >= 0.0 && behind < trail ? pow(1.0 - behind / trail, 1.5) : 0.0;

    // A 5 by 7 dot glyph inside the cell, changing a few times a second.
    vec2 within = fract(position / cellSize);
    vec2 dotPosition = floor(within * vec2(5.0, 7.0));
    float flicker = mix(2.0, 8.0, hash(cell + 4.1)) * (1.0 + unitValue(gen.audioHigh));
    float glyph = hash(cell + 13.1 * floor(gen.time * flicker));
    float lit = step(0.45, hash(dotPosition + 91.7 * glyph));
    lit *= step(0.1, within.x) * step(within.x, 0.9) * step(0.05, within.y) * step(within.y, 0.95);

    bool isHead = behind >= 0.0 && behind < 1.0;
    vec3 glyphColor = isHead ? vec3(0.7, 0.95, 0.75) : vec3(0.1, 0.85, 0.35);
    writePixel(pixel, vec3(0.0, 0.035, 0.012) + lit * intensity * glyphColor);
}
