#version 430 core

// The one effect shader. It draws a frame of a texture source so that the frame covers the
// target with its aspect kept, passes it through the 24 effects of the effect block, and lays
// the overlay composite (particles, camera) on top.
//
// The picture goes through the effects in their fixed order: the basic effects, then the
// impact effects. Effects that move the picture are mappings of the point at which the frame
// is sampled, so they run the other way round (the last effect's mapping first): a mirror or a
// kaleidoscope therefore always shows a symmetric picture, and a spin or a shake moves all of
// it. Effects that sample the frame more than once (RGB Split, the colour fringes of Glitch and
// Glitch Slam, Chroma Pulse, Smear) share one set of samples. The colour effects then work on
// the sampled colour, again in the fixed order; Scan Lines, Film Grain and Vignette are laid
// over the whole target.
//
// The renderer builds this text into programs specialised on what a frame needs: each effect's
// code is kept only where its WITH_ name is defined (WITH_INVERT … WITH_SMEAR), the frame's
// formats under WITH_RGBA_FRAME and WITH_YCBCR_FRAME, the overlay under WITH_OVERLAY. The
// general program defines them all. Within the code kept every effect still reads its on flag,
// so a program built for more effects than are on draws the same picture as one built for
// exactly those.
//
// Every parameter is clamped to its range before use, so values that automation pushes out of
// 0…1 never blank the picture, and no setting turns the picture black or white: the darkest
// (a strobe's off phase, a full vignette) keep the picture visible, the brightest (Whiteout,
// Lightning) keep its detail.

#include "effect_uniforms.glsl"

in vec2 texCoord; // (0, 0) at the top left of the target
out vec4 fragColour;

layout(binding = 0) uniform sampler2D frameTexture;   // the RGBA image, or the luma plane
layout(binding = 1) uniform sampler2D chromaTexture;  // the interleaved CbCr plane
layout(binding = 2) uniform sampler2D overlayTexture; // premultiplied; transparent when none

// The frame's YCbCr matrix as the luma weights of red and blue (Kr, Kb).
uniform vec2 lumaWeights;
// Turns a sampled plane value into its 8-bit code: 255 for 8-bit planes, 65535 / 256 for
// 10-bit samples kept in the top bits of 16-bit ones, 65535 / 4 for those in the low bits.
uniform float codeScale;

const float PI = 3.14159265;
const float TAU = 6.28318531;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);

// The target's size in pixels and its width / height.
vec2 targetSize;
float aspect;

float unit(float value) {
    return clamp(value, 0.0, 1.0);
}

// The level of an effect: 0 while it is off.
float level(float isOn, float amount) {
    return isOn > 0.5 ? unit(amount) : 0.0;
}

// A repeatable pseudo-random value in [0, 1) for a point.
float hash(vec2 point) {
    vec3 p = fract(vec3(point.xyx) * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

// A seed that steps `rate` times a second; wraps so hashes keep their precision in long shows.
float stepSeed(float rate) {
    return mod(floor(time * rate), 997.0);
}

vec2 rotate(vec2 point, float angle) {
    float c = cos(angle), s = sin(angle);
    return vec2(c * point.x - s * point.y, s * point.x + c * point.y);
}

// Target coordinates to coordinates about the centre with square units (height 1), and back.
vec2 toCentred(vec2 uv) {
    return (uv - 0.5) * vec2(aspect, 1.0);
}

vec2 fromCentred(vec2 point) {
    return point / vec2(aspect, 1.0) + 0.5;
}

vec3 ycbcrToRgb(float luma, vec2 chroma) {
    float y = luma * codeScale;
    vec2 c = chroma * codeScale;
    if (isYCbCr > 1.5) {
        y = (y - 16.0) / 219.0;
        c = (c - 128.0) / 224.0;
    } else {
        y = y / 255.0;
        c = (c - 128.0) / 255.0;
    }
    float kr = lumaWeights.x, kb = lumaWeights.y;
    float r = y + 2.0 * (1.0 - kr) * c.y;
    float b = y + 2.0 * (1.0 - kb) * c.x;
    float g = (y - kr * r - kb * b) / (1.0 - kr - kb);
    return clamp(vec3(r, g, b), 0.0, 1.0);
}

// The frame's colour at a point of the target. The frame is scaled about its centre so that it
// covers the target; points that leave it fold back in (mirrored), so warps that pull picture
// in from outside show picture rather than stretched edges or empty borders.
vec3 frameColour(vec2 uv) {
    vec2 p = 0.5 + (uv - 0.5) * vec2(scaleX, scaleY);
    p = 1.0 - abs(1.0 - mod(p, 2.0));
#if defined(WITH_RGBA_FRAME) && defined(WITH_YCBCR_FRAME)
    if (isYCbCr < 0.5)
        return texture(frameTexture, p).rgb;
    return ycbcrToRgb(texture(frameTexture, p).r, texture(chromaTexture, p).rg);
#elif defined(WITH_YCBCR_FRAME)
    return ycbcrToRgb(texture(frameTexture, p).r, texture(chromaTexture, p).rg);
#else
    return texture(frameTexture, p).rgb;
#endif
}

vec3 hslToRgb(float hue, float saturation, float lightness) {
    vec3 rgb = clamp(abs(mod(hue * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    float chroma = (1.0 - abs(2.0 * lightness - 1.0)) * saturation;
    return lightness + chroma * (rgb - 0.5);
}

// Turns the colour about the grey axis: a third of a turn sends red to green.
vec3 rotateHue(vec3 colour, float angle) {
    const vec3 grey = vec3(0.57735027);
    float c = cos(angle);
    return colour * c + cross(grey, colour) * sin(angle) + grey * dot(grey, colour) * (1.0 - c);
}

void main() {
    // Neighbouring pixels differ by one pixel's step in texCoord.
    targetSize = 1.0 / vec2(dFdx(texCoord.x), abs(dFdy(texCoord.y)));
    aspect = targetSize.x / targetSize.y;

    vec2 uv = texCoord;
    vec2 fringe = vec2(0.0); // red is sampled at +fringe, blue at -fringe
    float radialFringe = 0.0;

    // --- Where to sample: the moving effects, last to first ------------------------------
#ifdef WITH_SMEAR
    float smear = level(smearIsOn, smearIntensity);
#endif

#ifdef WITH_VORTEX
    // Vortex: a swirl about the centre, strongest in the middle; it winds up as the hit runs.
    float vortex = level(vortexIsOn, vortexIntensity);
    if (vortex > 0.0) {
        vec2 p = toCentred(uv);
        float reach = 0.25 + 0.75 * unit(vortexScale);
        float falloff = 1.0 - smoothstep(0.0, reach, length(p));
        float angle = vortex * (2.5 + 2.5 * unit(vortexPhase)) * falloff * falloff;
        uv = fromCentred(rotate(p, angle));
    }
#endif

#ifdef WITH_CHROMA_PULSE
    // Chroma Pulse: red pushed outwards and blue inwards, pulsing twice over the hit.
    float pulse = level(chromapulseIsOn, chromapulseIntensity);
    if (pulse > 0.0)
        radialFringe = pulse * (0.01 + 0.04 * unit(chromapulseScale)) *
                       (0.75 + 0.25 * cos(unit(chromapulsePhase) * 2.0 * TAU));
#endif

#ifdef WITH_BASS_SHAKE
    // Bass Shake: the picture jolts around its place, slightly enlarged so its edges stay out.
    float shake = level(bassshakeIsOn, bassshakeIntensity);
    if (shake > 0.0) {
        float amplitude = shake * (0.006 + 0.04 * unit(bassshakeScale));
        float t = mod(time, 100.0) * 40.0 + unit(bassshakePhase) * 25.0;
        vec2 jolt = vec2(sin(t * 1.7) + 0.5 * sin(t * 3.1), cos(t * 1.3) + 0.5 * sin(t * 2.3));
        uv = 0.5 + (uv - 0.5) / (1.0 + 2.0 * amplitude) + amplitude * jolt / 1.5;
    }
#endif

#ifdef WITH_SPIN_KICK
    // Spin Kick: the picture turns with the hit and swings back as it ends.
    float spin = level(spinkickIsOn, spinkickIntensity);
    if (spin > 0.0) {
        float angle = spin * (0.1 + 0.6 * unit(spinkickScale)) * (1.0 - 0.5 * unit(spinkickPhase));
        uv = fromCentred(rotate(toCentred(uv), angle) / (1.0 + 0.2 * spin));
    }
#endif

#ifdef WITH_GLITCH_SLAM
    // Glitch Slam: blocks of the picture thrown sideways, with colour fringes; the blocks change
    // several times over the hit.
    float slam = level(glitchslamIsOn, glitchslamIntensity);
    float slamWeight = 0.0;
    if (slam > 0.0) {
        float cells = mix(14.0, 3.0, unit(glitchslamScale));
        float seed = floor(unit(glitchslamPhase) * 8.0) + stepSeed(15.0) * 0.37;
        vec2 cell = floor(uv * vec2(cells * aspect, cells));
        float pick = hash(cell + seed * 17.0);
        slamWeight = smoothstep(pick, pick + 0.2, slam * 1.2);
        uv.x += (hash(cell.yx + seed * 7.0) - 0.5) * 0.25 * slam * slamWeight;
        uv.y += (hash(cell + seed * 3.0) - 0.5) * 0.04 * slam * slamWeight;
        fringe.x += 0.015 * slam * slamWeight;
    }
#endif

#ifdef WITH_ZOOM_PUNCH
    // Zoom Punch: a sudden push into the picture that eases off over the hit.
    float punch = level(zoompunchIsOn, zoompunchIntensity);
    if (punch > 0.0) {
        float zoom =
            1.0 + punch * (0.1 + 0.7 * unit(zoompunchScale)) * (1.0 - 0.4 * unit(zoompunchPhase));
        uv = 0.5 + (uv - 0.5) / zoom;
    }
#endif

#ifdef WITH_SHOCKWAVE
    // Shockwave: a ring that runs out from the centre as the hit runs, bending the picture.
    float shock = level(shockwaveIsOn, shockwaveIntensity);
    float shockRing = 0.0;
    if (shock > 0.0) {
        vec2 p = toCentred(uv);
        float radius = length(p);
        float front = unit(shockwavePhase) * (0.4 + 1.2 * unit(shockwaveScale));
        float width = 0.05 + 0.1 * unit(shockwaveScale);
        float across = (radius - front) / width;
        shockRing = exp(-across * across);
        float push = shock * 0.06 * across * shockRing;
        uv = fromCentred(p - p / max(radius, 1e-4) * push);
    }
#endif

#ifdef WITH_SUBDROP
    // Subdrop: the picture sinks and shrinks toward the bottom, wobbling as it goes.
    float drop = level(subdropIsOn, subdropIntensity);
    if (drop > 0.0) {
        float depth = drop * (0.1 + 0.4 * unit(subdropScale));
        vec2 anchor = vec2(0.5, 1.0);
        uv = anchor + (uv - anchor) * (1.0 + depth);
        uv.x += sin(uv.y * 9.0 + unit(subdropPhase) * 2.0 * TAU) * 0.01 * drop;
    }
#endif

#ifdef WITH_KALEIDOSCOPE
    // Kaleidoscope: wedges about the centre, each the mirror of its neighbour.
    if (kaleidoscopeIsOn > 0.5) {
        float segments = mix(2.0, 16.0, unit(kaleidoscopeSegments));
        float wedge = TAU / segments;
        vec2 p = toCentred(uv);
        float angle = mod(atan(p.y, p.x + 1e-9) + kaleidoscopeRotation * TAU, wedge);
        angle = abs(angle - 0.5 * wedge);
        uv = fromCentred(length(p) * vec2(cos(angle), sin(angle)));
    }
#endif

#ifdef WITH_GLITCH
    // Glitch: horizontal bands shifted sideways, with colour fringes, changing ten times a
    // second; more bands join as the intensity rises.
    float glitch = level(glitchIsOn, glitchIntensity);
    if (glitch > 0.0) {
        float bandHeight = mix(0.01, 0.15, unit(glitchBlockHeight));
        float band = floor(uv.y / bandHeight);
        float seed = stepSeed(10.0);
        float pick = hash(vec2(band, seed));
        float weight = smoothstep(pick, pick + 0.15, glitch * 1.15);
        uv.x += (hash(vec2(seed, band)) - 0.5) * 0.2 * glitch * weight;
        fringe.x += 0.01 * glitch * weight;
    }
#endif

#ifdef WITH_PIXELATE
    // Pixelate: square blocks, from single pixels up to a tenth of the height.
    if (pixelateIsOn > 0.5) {
        float blockSize = unit(pixelateBlockSize);
        float cell = 1.0 + blockSize * blockSize * 0.1 * targetSize.y;
        uv = (floor(uv * targetSize / cell) + 0.5) * cell / targetSize;
    }
#endif

#ifdef WITH_MIRROR
    // Mirror: one side of an axis reflected onto the other. The mode turns the axis from
    // upright (the left half mirrored onto the right) through level (the top half onto the
    // bottom) to upright again with the sides swapped; the offset moves the axis.
    if (mirrorIsOn > 0.5) {
        float angle = unit(mirrorMode) * PI;
        vec2 normal = vec2(cos(angle), sin(angle));
        vec2 p = toCentred(uv);
        float axis = (unit(mirrorOffset) - 0.5) * dot(abs(normal), vec2(aspect, 1.0));
        float side = dot(p, normal) - axis;
        if (side > 0.0)
            p -= 2.0 * side * normal;
        uv = fromCentred(p);
    }
#endif

#ifdef WITH_ZOOM
    // Zoom: up to four times, about the chosen centre.
    if (zoomIsOn > 0.5) {
        vec2 centre = vec2(unit(zoomCenterX), unit(zoomCenterY));
        uv = centre + (uv - centre) / (1.0 + 3.0 * unit(zoomAmount));
    }
#endif

#ifdef WITH_RGB_SPLIT
    // RGB Split: red and blue pulled apart along the angle.
    if (rgbSplitIsOn > 0.5) {
        float angle = rgbSplitAngle * TAU;
        fringe += unit(rgbSplitAmount) * 0.04 * vec2(cos(angle), sin(angle));
    }
#endif

    // --- Sampling -----------------------------------------------------------------------
    vec3 colour = frameColour(uv);
#if defined(WITH_CHROMA_PULSE) || defined(WITH_GLITCH_SLAM) || defined(WITH_GLITCH) ||           \
    defined(WITH_RGB_SPLIT)
    vec2 spread = fringe + (uv - 0.5) * radialFringe;
    if (spread != vec2(0.0))
        colour = vec3(frameColour(uv + spread).r, colour.g, frameColour(uv - spread).b);
#endif
#ifdef WITH_SMEAR
    // Smear: a streak trailing the picture, turning a little as the hit runs.
    if (smear > 0.0) {
        float angle = unit(smearPhase) * 0.25 * PI;
        vec2 streak = smear * (0.02 + 0.12 * unit(smearScale)) * vec2(cos(angle), sin(angle));
        colour = colour * 0.5 + frameColour(uv - 0.5 * streak) * 0.3 + frameColour(uv - streak) * 0.2;
    }
#endif

    // --- Colour, in the fixed order -------------------------------------------------------
#ifdef WITH_INVERT
    // Invert: at full intensity the negative. On the way there the picture folds about a level
    // moving from black to white, stretched back to full contrast, so it never goes flat grey.
    if (invertIsOn > 0.5) {
        float fold = unit(invertIntensity);
        colour = abs(colour - fold) / max(fold, 1.0 - fold);
    }
#endif

#ifdef WITH_STROBE
    // Strobe: lit for the duty cycle of each flash, dimmed (never black) in between.
    if (strobeIsOn > 0.5) {
        float rate = 1.0 + 14.0 * unit(strobeSpeed);
        float position = fract(time * rate);
        float duty = unit(strobeDutyCycle);
        float lit = 1.0 - smoothstep(duty - 0.02, duty + 0.02, position);
        colour *= mix(0.15, 1.0, lit);
    }
#endif

#ifdef WITH_COLOR_WASH
    // Color Wash: the picture's lightness in the chosen hue and saturation.
    if (colorWashIsOn > 0.5) {
        vec3 tint = hslToRgb(fract(colorWashHue), unit(colorWashSaturation), dot(colour, LUMA));
        colour = mix(colour, tint, unit(colorWashIntensity));
    }
#endif

#ifdef WITH_HUE_SHIFT
    // Hue Shift: a full turn of the colour wheel over the range.
    if (hueShiftIsOn > 0.5)
        colour = rotateHue(colour, hueShiftAmount * TAU);
#endif

#ifdef WITH_SCAN_LINES
    // Scan Lines: dark lines across the target, 90 to 360 of them over its height (at least
    // two pixels apart), scrolling down at up to 20 lines a second.
    if (scanLinesIsOn > 0.5) {
        float period = max(2.0, targetSize.y / mix(90.0, 360.0, unit(scanLinesDensity)));
        float line = texCoord.y * targetSize.y / period - time * 20.0 * unit(scanLinesSpeed);
        float dark = 0.5 + 0.5 * cos(line * TAU);
        colour *= 1.0 - 0.7 * unit(scanLinesIntensity) * dark;
    }
#endif

#ifdef WITH_GRAIN
    // Film Grain: noise in cells of one to four pixels, new 24 times a second.
    if (grainIsOn > 0.5) {
        vec2 cell = floor(gl_FragCoord.xy / (1.0 + 3.0 * unit(grainSize)));
        colour += (hash(cell + stepSeed(24.0) * vec2(37.0, 17.0)) - 0.5) * 0.45 * unit(grainIntensity);
    }
#endif

#ifdef WITH_VIGNETTE
    // Vignette: the corners darken; the radius sets where the darkening begins.
    if (vignetteIsOn > 0.5) {
        float inner = mix(0.3, 1.3, unit(vignetteRadius));
        float shade = 1.0 - smoothstep(inner, inner + 0.7, length((texCoord - 0.5) * 2.0));
        colour *= mix(1.0, shade, 0.95 * unit(vignetteIntensity));
    }
#endif

    // The colour of the impact effects.
#ifdef WITH_SUBDROP
    if (drop > 0.0) {
        float grey = dot(colour, LUMA);
        colour = mix(colour, vec3(grey), 0.3 * drop) * (1.0 - drop * (0.2 + 0.3 * unit(subdropScale)));
    }
#endif
#ifdef WITH_SHOCKWAVE
    if (shock > 0.0)
        colour += shockRing * shock * 0.15;
#endif
#ifdef WITH_WHITEOUT
    // Whiteout: the picture lifted toward white, its detail kept.
    float whiteout = level(whiteoutIsOn, whiteoutIntensity) * (0.3 + 0.7 * unit(whiteoutScale));
    if (whiteout > 0.0)
        colour = 1.0 - (1.0 - colour) * (1.0 - 0.75 * whiteout);
#endif
#ifdef WITH_GLITCH_SLAM
    if (slam > 0.0)
        colour = mix(colour, floor(colour * 5.0 + 0.5) / 5.0, slam * slamWeight);
#endif
#ifdef WITH_CHROMA_PULSE
    if (pulse > 0.0) {
        float grey = dot(colour, LUMA);
        colour = grey + (colour - grey) * (1.0 + 0.8 * pulse);
    }
#endif
#ifdef WITH_LIGHTNING
    // Lightning: a flickering, cold brightening and a bolt down the target.
    float lightning = level(lightningIsOn, lightningIntensity);
    if (lightning > 0.0) {
        float phase = unit(lightningPhase);
        float flicker = lightning * (0.6 + 0.4 * sin(phase * 50.0));
        colour = 1.0 - (1.0 - colour) * (1.0 - 0.45 * flicker);
        colour *= mix(vec3(1.0), vec3(0.85, 0.93, 1.1), flicker);
        float y = texCoord.y;
        float boltX = 0.5 + 0.18 * sin(y * 7.0 + phase * 6.0) + 0.06 * sin(y * 23.0 - phase * 11.0) +
                      0.02 * sin(y * 61.0 + phase * 17.0);
        float away = abs(texCoord.x - boltX) * aspect / (0.002 + 0.01 * unit(lightningScale));
        colour += exp(-away) * flicker * vec3(0.75, 0.85, 1.0);
    }
#endif

    colour = clamp(colour, 0.0, 1.0);
#ifdef WITH_OVERLAY
    vec4 overlay = texture(overlayTexture, texCoord);
    fragColour = vec4(overlay.rgb + colour * (1.0 - overlay.a), 1.0);
#else
    fragColour = vec4(colour, 1.0);
#endif
}
