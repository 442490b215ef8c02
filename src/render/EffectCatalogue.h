#pragma once

#include "platform/MainThreadDeleter.h"
#include "render/CameraOverlayEffect.h"
#include "render/ColorEffects.h"
#include "render/DistortionEffects.h"
#include "render/EffectCategory.h"
#include "render/ImpactEffects.h"
#include "render/ParticlesOverlayEffect.h"
#include "render/StyleEffects.h"
#include "render/TemporalEffects.h"
#include "render/VideoEffect.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// The built-in effects, one row each: everything the program knows about an effect besides the
// behaviour of its own class and the shader code that draws it. The effect manager creates the
// effects from the rows; the uniform block's layout, the effect shader's field names and
// switches, the overlay records' slots, the program key's bits and the categories' lists are all
// derived from them.
//
// To add an effect, add its row (at the end: the rows' order is the fixed effect order, and the
// block fields of the effects before it are a contract with the shader), then its code in the
// effect shader under its switch.
namespace EffectCatalogue {

// Where a field of the uniform block takes its value from each frame.
enum class Source {
    // 1 when the effect is on or either overlay's on request for it is greater than 0, else 0.
    onSwitch,
    // The parameter's own value.
    value,
    // The parameter's value plus both overlays' amounts, the sum capped at 1 (no lower bound).
    amount,
    // The MIDI overlay's intensity when greater than 0, else the choreography overlay's when
    // greater than 0, else the parameter's value.
    impactIntensity,
    // The phase of the first overlay (MIDI, then choreography) whose on request for the effect is
    // greater than 0, else the parameter's value.
    impactPhase,
};

// One float of the uniform block, named as the effect shader reads it.
struct UniformField {
    const char* name;
    Source source;
    // The position of the parameter in the effect's list; none for the on switch.
    int parameter = -1;
    // What a new block holds before anything is built into it; by default the parameter's
    // default value (0 for the on switch).
    std::optional<float> newBlockValue = std::nullopt;
};

// Basic effects change the picture through the uniform block; impact effects too, driven as
// hits (their four fields fill one vec4 of the block); overlay effects reach the shader as a
// texture and have no block fields.
enum class Kind { basic, impact, overlay };

struct EffectRow {
    // The effect ID, stored in projects, presets and choreographies.
    const char* id;
    // The display name.
    const char* name;
    EffectCategory::Case category;
    // The effect's place in its category's display order (lower first).
    int categoryRank;
    Kind kind;
    std::span<const VideoEffect::ParameterDefinition> parameters;
    std::span<const UniformField> uniforms;
    // The effect shader's name that keeps the effect's code in a program; none outside the block.
    const char* shaderSwitch;
    // Makes the effect's own class; none for an effect that is a plain VideoEffect.
    std::shared_ptr<VideoEffect> (*make)() = nullptr;
};

template <class Effect> std::shared_ptr<VideoEffect> make() {
    return makeMainThreadShared<Effect>();
}

using Parameter = VideoEffect::ParameterDefinition;
using S = Source;

inline constexpr Parameter invertParameters[] = {{"invert.intensity", "Intensity", 1.0f}};
inline constexpr UniformField invertUniforms[] = {
    {"invertIsOn", S::onSwitch},
    {"invertIntensity", S::amount, 0, 0.0f},
};

inline constexpr Parameter strobeParameters[] = {
    {"strobe.speed", "Speed", 0.5f},
    {"strobe.dutyCycle", "Duty Cycle", 0.5f},
};
inline constexpr UniformField strobeUniforms[] = {
    {"strobeIsOn", S::onSwitch},
    {"strobeSpeed", S::value, 0, 0.0f},
    {"strobeDutyCycle", S::value, 1},
};

inline constexpr Parameter rgbSplitParameters[] = {
    {"rgbsplit.amount", "Amount", 0.0f},
    {"rgbsplit.angle", "Angle", 0.0f},
};
inline constexpr UniformField rgbSplitUniforms[] = {
    {"rgbSplitIsOn", S::onSwitch},
    {"rgbSplitAmount", S::amount, 0},
    {"rgbSplitAngle", S::value, 1},
};

inline constexpr Parameter colorWashParameters[] = {
    {"colorwash.hue", "Hue", 0.0f},
    {"colorwash.saturation", "Saturation", 1.0f},
    {"colorwash.intensity", "Intensity", 0.5f},
};
inline constexpr UniformField colorWashUniforms[] = {
    {"colorWashIsOn", S::onSwitch},
    {"colorWashHue", S::value, 0},
    {"colorWashSaturation", S::value, 1},
    {"colorWashIntensity", S::amount, 2},
};

inline constexpr Parameter hueShiftParameters[] = {{"hueshift.shift", "Shift", 0.0f}};
inline constexpr UniformField hueShiftUniforms[] = {
    {"hueShiftIsOn", S::onSwitch},
    {"hueShiftAmount", S::amount, 0},
};

inline constexpr Parameter zoomParameters[] = {
    {"zoom.amount", "Amount", 0.0f},
    {"zoom.centerX", "Center X", 0.5f},
    {"zoom.centerY", "Center Y", 0.5f},
};
inline constexpr UniformField zoomUniforms[] = {
    {"zoomIsOn", S::onSwitch},
    {"zoomAmount", S::amount, 0},
    {"zoomCenterX", S::value, 1},
    {"zoomCenterY", S::value, 2},
};

inline constexpr Parameter mirrorParameters[] = {
    {"mirror.mode", "Mode", 0.0f},
    {"mirror.offset", "Offset", 0.5f},
};
inline constexpr UniformField mirrorUniforms[] = {
    {"mirrorIsOn", S::onSwitch},
    {"mirrorMode", S::value, 0},
    {"mirrorOffset", S::value, 1},
};

inline constexpr Parameter pixelateParameters[] = {{"pixelate.blockSize", "Block Size", 0.0f}};
inline constexpr UniformField pixelateUniforms[] = {
    {"pixelateIsOn", S::onSwitch},
    {"pixelateBlockSize", S::amount, 0},
};

inline constexpr Parameter scanLinesParameters[] = {
    {"scanlines.density", "Density", 0.5f},
    {"scanlines.intensity", "Intensity", 0.5f},
    {"scanlines.speed", "Scroll", 0.0f},
};
inline constexpr UniformField scanLinesUniforms[] = {
    {"scanLinesIsOn", S::onSwitch},
    {"scanLinesDensity", S::value, 0},
    {"scanLinesIntensity", S::amount, 1},
    {"scanLinesSpeed", S::value, 2},
};

inline constexpr Parameter glitchParameters[] = {
    {"glitch.intensity", "Intensity", 0.0f},
    {"glitch.blockHeight", "Block Height", 0.5f},
};
inline constexpr UniformField glitchUniforms[] = {
    {"glitchIsOn", S::onSwitch},
    {"glitchIntensity", S::amount, 0},
    {"glitchBlockHeight", S::amount, 1},
};

inline constexpr Parameter filmGrainParameters[] = {
    {"grain.intensity", "Intensity", 0.0f},
    {"grain.size", "Size", 0.5f},
};
inline constexpr UniformField filmGrainUniforms[] = {
    {"grainIsOn", S::onSwitch},
    {"grainIntensity", S::amount, 0},
    {"grainSize", S::value, 1},
};

inline constexpr Parameter vignetteParameters[] = {
    {"vignette.intensity", "Intensity", 0.5f},
    {"vignette.radius", "Radius", 0.5f},
};
inline constexpr UniformField vignetteUniforms[] = {
    {"vignetteIsOn", S::onSwitch},
    {"vignetteIntensity", S::amount, 0},
    {"vignetteRadius", S::value, 1},
};

inline constexpr Parameter kaleidoscopeParameters[] = {
    {"kaleidoscope.segments", "Segments", 0.5f},
    {"kaleidoscope.rotation", "Rotation", 0.0f},
};
inline constexpr UniformField kaleidoscopeUniforms[] = {
    {"kaleidoscopeIsOn", S::onSwitch},
    {"kaleidoscopeSegments", S::value, 0},
    {"kaleidoscopeRotation", S::value, 1},
};

inline constexpr Parameter particlesParameters[] = {
    {"particles.style", "Style", 0.0f},     {"particles.density", "Density", 0.3f},
    {"particles.speed", "Speed", 0.4f},     {"particles.size", "Size", 0.3f},
    {"particles.colorMode", "Color", 0.0f}, {"particles.opacity", "Opacity", 0.7f},
};

inline constexpr Parameter cameraParameters[] = {
    {"camera.mode", "Mode", 0.0f},       {"camera.threshold", "Threshold", 0.5f},
    {"camera.opacity", "Opacity", 0.7f}, {"camera.param1", "Color", 0.0f},
    {"camera.param2", "Range", 0.5f},    {"camera.flip", "Flip", 1.0f},
};

// An impact effect's parameters (scale, intensity, phase: only the default scale differs between
// effects) and its block fields (on flag, intensity, phase, scale).
#define CORVANEL_IMPACT_EFFECT(prefix, defaultScale)                                               \
    inline constexpr Parameter prefix##Parameters[] = {                                            \
        {#prefix ".scale", "Scale", defaultScale},                                                 \
        {#prefix ".intensity", "Intensity", 0.0f},                                                 \
        {#prefix ".phase", "Phase", 0.0f},                                                         \
    };                                                                                             \
    inline constexpr UniformField prefix##Uniforms[] = {                                           \
        {#prefix "IsOn", S::onSwitch},                                                             \
        {#prefix "Intensity", S::impactIntensity, 1},                                              \
        {#prefix "Phase", S::impactPhase, 2},                                                      \
        {#prefix "Scale", S::value, 0},                                                            \
    };

CORVANEL_IMPACT_EFFECT(subdrop, 0.6f)
CORVANEL_IMPACT_EFFECT(shockwave, 0.5f)
CORVANEL_IMPACT_EFFECT(whiteout, 0.7f)
CORVANEL_IMPACT_EFFECT(zoompunch, 0.5f)
CORVANEL_IMPACT_EFFECT(glitchslam, 0.6f)
CORVANEL_IMPACT_EFFECT(spinkick, 0.5f)
CORVANEL_IMPACT_EFFECT(bassshake, 0.6f)
CORVANEL_IMPACT_EFFECT(chromapulse, 0.6f)
CORVANEL_IMPACT_EFFECT(lightning, 0.7f)
CORVANEL_IMPACT_EFFECT(vortex, 0.55f)
CORVANEL_IMPACT_EFFECT(smear, 0.55f)

#undef CORVANEL_IMPACT_EFFECT

using C = EffectCategory;
using K = Kind;

// The fixed effect order.
inline constexpr EffectRow rows[] = {
    {"invert", "Invert", C::color, 0, K::basic, invertParameters, invertUniforms, "WITH_INVERT",
     make<InvertEffect>},
    {"strobe", "Strobe", C::temporal, 0, K::basic, strobeParameters, strobeUniforms, "WITH_STROBE",
     make<StrobeEffect>},
    {"rgbSplit", "RGB Split", C::distortion, 0, K::basic, rgbSplitParameters, rgbSplitUniforms,
     "WITH_RGB_SPLIT", make<RGBSplitEffect>},
    {"colorWash", "Color Wash", C::color, 2, K::basic, colorWashParameters, colorWashUniforms,
     "WITH_COLOR_WASH", make<ColorWashEffect>},
    {"hueShift", "Hue Shift", C::color, 1, K::basic, hueShiftParameters, hueShiftUniforms,
     "WITH_HUE_SHIFT", make<HueShiftEffect>},
    {"zoom", "Zoom", C::distortion, 1, K::basic, zoomParameters, zoomUniforms, "WITH_ZOOM",
     make<ZoomEffect>},
    {"mirror", "Mirror", C::distortion, 2, K::basic, mirrorParameters, mirrorUniforms,
     "WITH_MIRROR", make<MirrorEffect>},
    {"pixelate", "Pixelate", C::distortion, 3, K::basic, pixelateParameters, pixelateUniforms,
     "WITH_PIXELATE", make<PixelateEffect>},
    {"scanLines", "Scan Lines", C::style, 0, K::basic, scanLinesParameters, scanLinesUniforms,
     "WITH_SCAN_LINES", make<ScanLinesEffect>},
    {"glitch", "Glitch", C::style, 3, K::basic, glitchParameters, glitchUniforms, "WITH_GLITCH",
     make<GlitchEffect>},
    {"filmGrain", "Film Grain", C::style, 1, K::basic, filmGrainParameters, filmGrainUniforms,
     "WITH_GRAIN", make<FilmGrainEffect>},
    {"vignette", "Vignette", C::style, 2, K::basic, vignetteParameters, vignetteUniforms,
     "WITH_VIGNETTE", make<VignetteEffect>},
    {"kaleidoscope", "Kaleidoscope", C::distortion, 4, K::basic, kaleidoscopeParameters,
     kaleidoscopeUniforms, "WITH_KALEIDOSCOPE", make<KaleidoscopeEffect>},
    {"particles",
     "Particles",
     C::overlay,
     0,
     K::overlay,
     particlesParameters,
     {},
     nullptr,
     make<ParticlesOverlayEffect>},
    {"camera",
     "Camera",
     C::overlay,
     1,
     K::overlay,
     cameraParameters,
     {},
     nullptr,
     make<CameraOverlayEffect>},
    {"subdrop", "Subdrop", C::impact, 0, K::impact, subdropParameters, subdropUniforms,
     "WITH_SUBDROP", make<SubdropEffect>},
    {"shockwave", "Shockwave", C::impact, 1, K::impact, shockwaveParameters, shockwaveUniforms,
     "WITH_SHOCKWAVE", make<ShockwaveEffect>},
    {"whiteout", "Whiteout", C::impact, 2, K::impact, whiteoutParameters, whiteoutUniforms,
     "WITH_WHITEOUT", make<WhiteoutEffect>},
    {"zoompunch", "Zoom Punch", C::impact, 3, K::impact, zoompunchParameters, zoompunchUniforms,
     "WITH_ZOOM_PUNCH", make<ZoomPunchEffect>},
    {"glitchslam", "Glitch Slam", C::impact, 4, K::impact, glitchslamParameters, glitchslamUniforms,
     "WITH_GLITCH_SLAM", make<GlitchSlamEffect>},
    {"spinkick", "Spin Kick", C::impact, 5, K::impact, spinkickParameters, spinkickUniforms,
     "WITH_SPIN_KICK", make<SpinKickEffect>},
    {"bassshake", "Bass Shake", C::impact, 6, K::impact, bassshakeParameters, bassshakeUniforms,
     "WITH_BASS_SHAKE", make<BassShakeEffect>},
    {"chromapulse", "Chroma Pulse", C::impact, 7, K::impact, chromapulseParameters,
     chromapulseUniforms, "WITH_CHROMA_PULSE", make<ChromaPulseEffect>},
    {"lightning", "Lightning", C::impact, 8, K::impact, lightningParameters, lightningUniforms,
     "WITH_LIGHTNING", make<LightningEffect>},
    {"vortex", "Vortex", C::impact, 9, K::impact, vortexParameters, vortexUniforms, "WITH_VORTEX",
     make<VortexEffect>},
    {"smear", "Smear", C::impact, 10, K::impact, smearParameters, smearUniforms, "WITH_SMEAR",
     make<SmearEffect>},
};

inline constexpr std::size_t effectCount = std::size(rows);

// The position of the effect in the fixed effect order; effectCount for an unknown ID.
constexpr std::size_t position(std::string_view effectID) {
    std::size_t index = 0;
    while (index < effectCount && rows[index].id != effectID)
        ++index;
    return index;
}

// The row of a built-in effect; the ID must name one (checked where it is a constant).
constexpr const EffectRow& row(std::string_view effectID) {
    return rows[position(effectID)];
}

// --- the uniform block ---------------------------------------------------------------------
//
// The frame's four fields come first; then each effect's fields in the fixed order, an impact
// effect's starting on a vec4; then one reserved float, and padding to a whole vec4 (the shader
// declares the block as an array of vec4, std140).

inline constexpr const char* frameFields[] = {"scaleX", "scaleY", "time", "isYCbCr"};
inline constexpr std::size_t frameFloatCount = std::size(frameFields);

constexpr std::size_t alignedToVec4(std::size_t index) {
    return (index + 3) / 4 * 4;
}

// The block index of each effect's first field.
inline constexpr std::array<std::size_t, effectCount> firstFieldIndex = [] {
    std::array<std::size_t, effectCount> first{};
    std::size_t next = frameFloatCount;
    for (std::size_t effect = 0; effect < effectCount; ++effect) {
        if (rows[effect].kind == Kind::impact)
            next = alignedToVec4(next);
        first[effect] = next;
        next += rows[effect].uniforms.size();
    }
    return first;
}();

// The index of the reserved float that follows the effects' fields.
inline constexpr std::size_t reservedIndex =
    effectCount == 0 ? frameFloatCount
                     : firstFieldIndex[effectCount - 1] + rows[effectCount - 1].uniforms.size();
inline constexpr std::size_t blockFloatCount = alignedToVec4(reservedIndex + 1);

// The block index of the named field (frame or effect); blockFloatCount for an unknown name.
constexpr std::size_t blockIndex(std::string_view fieldName) {
    for (std::size_t index = 0; index < frameFloatCount; ++index)
        if (frameFields[index] == fieldName)
            return index;
    for (std::size_t effect = 0; effect < effectCount; ++effect)
        for (std::size_t field = 0; field < rows[effect].uniforms.size(); ++field)
            if (rows[effect].uniforms[field].name == fieldName)
                return firstFieldIndex[effect] + field;
    return blockFloatCount;
}

// --- the overlay records -------------------------------------------------------------------
//
// An overlay has one slot per block field that an engine can drive: every on switch, every
// amount, and each impact effect's intensity and phase, in block order.

constexpr bool isDriven(Source source) {
    return source != Source::value;
}

inline constexpr std::size_t overlaySlotCount = [] {
    std::size_t count = 0;
    for (const EffectRow& effect : rows)
        for (const UniformField& field : effect.uniforms)
            count += isDriven(field.source) ? 1 : 0;
    return count;
}();

// The overlay slot of the named block field; overlaySlotCount for a field no engine drives.
constexpr std::size_t overlaySlot(std::string_view fieldName) {
    std::size_t slot = 0;
    for (const EffectRow& effect : rows)
        for (const UniformField& field : effect.uniforms) {
            if (!isDriven(field.source))
                continue;
            if (field.name == fieldName)
                return slot;
            ++slot;
        }
    return overlaySlotCount;
}

// --- the block as the builder fills it -------------------------------------------------------

inline constexpr std::size_t effectFieldCount = [] {
    std::size_t count = 0;
    for (const EffectRow& effect : rows)
        count += effect.uniforms.size();
    return count;
}();

// One effect field of the block: where it comes from and where it goes.
struct FieldStep {
    std::size_t effect;
    std::size_t blockIndex;
    Source source;
    int parameter;
    // The field's overlay slot (when driven) and that of its effect's on switch.
    std::size_t slot;
    std::size_t switchSlot;
};

inline constexpr std::array<FieldStep, effectFieldCount> fieldSteps = [] {
    std::array<FieldStep, effectFieldCount> steps{};
    std::size_t step = 0, slot = 0;
    for (std::size_t effect = 0; effect < effectCount; ++effect) {
        std::size_t switchSlot = overlaySlotCount;
        for (std::size_t field = 0; field < rows[effect].uniforms.size(); ++field) {
            const UniformField& uniform = rows[effect].uniforms[field];
            const bool driven = isDriven(uniform.source);
            if (uniform.source == Source::onSwitch)
                switchSlot = slot;
            steps[step++] = {effect,
                             firstFieldIndex[effect] + field,
                             uniform.source,
                             uniform.parameter,
                             driven ? slot : overlaySlotCount,
                             switchSlot};
            slot += driven ? 1 : 0;
        }
    }
    return steps;
}();

// The block's effect fields (index blockIndex - frameFloatCount) as a new block holds them; the
// reserved float and the pads are 0.
inline constexpr std::array<float, blockFloatCount - frameFloatCount> newBlockEffectFields = [] {
    std::array<float, blockFloatCount - frameFloatCount> fields{};
    for (const FieldStep& step : fieldSteps) {
        const UniformField& uniform =
            rows[step.effect].uniforms[step.blockIndex - firstFieldIndex[step.effect]];
        const float parameterDefault =
            uniform.parameter < 0 ? 0.0f
                                  : rows[step.effect].parameters[uniform.parameter].defaultValue;
        fields[step.blockIndex - frameFloatCount] =
            uniform.newBlockValue.value_or(parameterDefault);
    }
    return fields;
}();

// --- the effect shader's switches ------------------------------------------------------------

// The effects with code in the effect shader, in the order of their program-key bits.
inline constexpr std::size_t switchedEffectCount = [] {
    std::size_t count = 0;
    for (const EffectRow& effect : rows)
        count += effect.shaderSwitch ? 1 : 0;
    return count;
}();

// Each switched effect's switch name and the block index of its on flag.
struct ShaderSwitch {
    const char* name;
    std::size_t onFlagIndex;
};

inline constexpr std::array<ShaderSwitch, switchedEffectCount> shaderSwitches = [] {
    std::array<ShaderSwitch, switchedEffectCount> switches{};
    std::size_t next = 0;
    for (std::size_t effect = 0; effect < effectCount; ++effect) {
        if (!rows[effect].shaderSwitch)
            continue;
        std::size_t field = 0;
        while (rows[effect].uniforms[field].source != Source::onSwitch)
            ++field;
        switches[next++] = {rows[effect].shaderSwitch, firstFieldIndex[effect] + field};
    }
    return switches;
}();

// The GLSL declaration of the block with a name for every field ("#define zoomAmount …"), given
// to the effect shader as the file "effect_uniforms.glsl".
QByteArray glslBlock();
inline constexpr const char* glslBlockFileName = "effect_uniforms.glsl";

} // namespace EffectCatalogue
