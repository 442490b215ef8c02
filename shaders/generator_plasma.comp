// Plasma: interfering sine waves around a wandering centre, mapped to a rainbow palette whose
// three channels are a third of a turn apart (so the picture never goes white). The bass shifts
// the palette, the overall level brightens. param0: scale, param1: speed, param2: hue.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 p = centeredPosition(pixel) * mix(2.0, 6.0, unitValue(gen.param0));
    float t = gen.time * mix(0.3, 2.0, unitValue(gen.param1));

    float v = sin(p.x + t);
    v += sin(0.5 * (p.y + t));
    v += sin(0.5 * (p.x + p.y + t));
    vec2 centre = p + 3.0 * vec2(sin(t / 3.0), cos(t / 2.0));
    v += sin(sqrt(dot(centre, centre) + 1.0) + t);

    float phase = pi * 0.5 * v + tau * unitValue(gen.param2) + 1.5 * unitValue(gen.audioBass);
    vec3 color = 0.5 + 0.42 * cos(phase + vec3(0.0, tau / 3.0, 2.0 * tau / 3.0));
    writePixel(pixel, color * (0.8 + 0.2 * unitValue(gen.audioRMS)));
}
