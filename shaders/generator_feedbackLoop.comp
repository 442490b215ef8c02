// Feedback Loop: the previous picture, turned a little and drawn slightly smaller towards the
// centre, fades under four glowing dots that circle the picture and leave spiralling trails,
// over dim rings that run outwards. Every layer takes the larger of itself and the layers
// below, so the picture never burns to white. The bass enlarges the dots, the mid level pushes
// the hues. param0: zoom, param1: turn, param2: hue.
void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (!isInsideOutput(pixel))
        return;
    vec2 resolution = vec2(gen.resolutionX, gen.resolutionY);
    vec2 centre = 0.5 * resolution;
    vec2 fromCentre = vec2(pixel) + 0.5 - centre;
    float hueBase = 0.05 * gen.time + unitValue(gen.param2) + 0.2 * unitValue(gen.audioMid);

    float turn = mix(-0.02, 0.04, unitValue(gen.param1));
    float zoom = mix(0.93, 0.995, unitValue(gen.param0));
    mat2 rotation = mat2(cos(turn), sin(turn), -sin(turn), cos(turn));
    // The previous picture may have another size (just after a resize): read it proportionally.
    vec2 previousSize = vec2(imageSize(previousFrame));
    vec2 source = (centre + rotation * fromCentre * zoom) * previousSize / resolution;
    ivec2 sourcePixel = clamp(ivec2(source), ivec2(0), ivec2(previousSize) - 1);
    vec3 trail = imageLoad(previousFrame, sourcePixel).rgb * 0.94;

    float radiusFromCentre = length(fromCentre) / resolution.y;
    float rings = 0.5 + 0.5 * sin(28.0 * radiusFromCentre - 3.0 * gen.time);
    vec3 ground = hsv2rgb(vec3(fract(hueBase + 0.5), 0.7, 0.06 + 0.12 * rings));

    vec3 dots = vec3(0.0);
    float radius = resolution.y * (0.08 + 0.05 * unitValue(gen.audioBass));
    for (int i = 0; i < 4; ++i) {
        float angle = gen.time * (0.7 + 0.25 * float(i)) + float(i) * tau / 4.0;
        float distanceFromCentre = resolution.y * (0.22 + 0.12 * sin(0.5 * gen.time + float(i)));
        vec2 position = centre + distanceFromCentre * vec2(1.4 * cos(angle), sin(1.3 * angle));
        float glow = smoothstep(radius, 0.2 * radius, length(vec2(pixel) + 0.5 - position));
        dots = max(dots, glow * hsv2rgb(vec3(fract(hueBase + float(i) / 4.0), 0.75, 0.9)));
    }
    writePixel(pixel, max(max(trail, ground), dots));
}
