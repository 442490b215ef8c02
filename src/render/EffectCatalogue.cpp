#include "render/EffectCatalogue.h"

namespace EffectCatalogue {

namespace {

// Every row must be one the rest of the program can derive from.
constexpr bool rowsAreWellFormed() {
    for (std::size_t effect = 0; effect < effectCount; ++effect) {
        const EffectRow& row = rows[effect];
        if (row.parameters.size() > std::size_t(VideoEffect::maximumParameterCount))
            return false;
        for (std::size_t other = 0; other < effect; ++other)
            if (std::string_view(rows[other].id) == row.id)
                return false;
        std::size_t switches = 0;
        for (const UniformField& field : row.uniforms) {
            if (field.source == Source::onSwitch)
                ++switches;
            else if (field.parameter < 0 || std::size_t(field.parameter) >= row.parameters.size())
                return false;
            if (blockIndex(field.name) != firstFieldIndex[effect] + (&field - row.uniforms.data()))
                return false; // a block field name used twice
        }
        // An effect in the block has exactly one on switch and one shader switch.
        const bool inBlock = !row.uniforms.empty();
        if (inBlock != (row.shaderSwitch != nullptr) || switches != (inBlock ? 1u : 0u))
            return false;
    }
    return true;
}

static_assert(rowsAreWellFormed());

// The layout of the built-in effects' fields is a contract with the effect shader, the stored
// golden block and every program already specialised: a new effect goes after them.
static_assert(blockIndex("invertIsOn") == 4);
static_assert(blockIndex("strobeIsOn") == 6);
static_assert(blockIndex("rgbSplitIsOn") == 9);
static_assert(blockIndex("colorWashIsOn") == 12);
static_assert(blockIndex("hueShiftIsOn") == 16);
static_assert(blockIndex("zoomIsOn") == 18);
static_assert(blockIndex("mirrorIsOn") == 22);
static_assert(blockIndex("pixelateIsOn") == 25);
static_assert(blockIndex("scanLinesIsOn") == 27);
static_assert(blockIndex("glitchIsOn") == 31);
static_assert(blockIndex("grainIsOn") == 34);
static_assert(blockIndex("vignetteIsOn") == 37);
static_assert(blockIndex("kaleidoscopeIsOn") == 40);
static_assert(blockIndex("kaleidoscopeRotation") == 42);
static_assert(blockIndex("subdropIsOn") == 44);
static_assert(blockIndex("shockwaveIsOn") == 48);
static_assert(blockIndex("whiteoutIsOn") == 52);
static_assert(blockIndex("zoompunchIsOn") == 56);
static_assert(blockIndex("glitchslamIsOn") == 60);
static_assert(blockIndex("spinkickIsOn") == 64);
static_assert(blockIndex("bassshakeIsOn") == 68);
static_assert(blockIndex("chromapulseIsOn") == 72);
static_assert(blockIndex("lightningIsOn") == 76);
static_assert(blockIndex("vortexIsOn") == 80);
static_assert(blockIndex("smearIsOn") == 84);
static_assert(blockIndex("smearScale") == 87);
static_assert(blockFloatCount >= 92 && blockFloatCount % 4 == 0);

} // namespace

QByteArray glslBlock() {
    const QByteArray vec4Count = QByteArray::number(qulonglong(blockFloatCount / 4));
    QByteArray text =
        "// The effect block: the floats the renderer hands to the effect shader every frame, in\n"
        "// the order of EffectUniforms on the C++ side (both laid out by the effect catalogue).\n"
        "// std140 pads every element of a float array to 16 bytes, so the block is declared as\n"
        "// vec4s and each field is read by its float index.\n"
        "layout(std140, binding = 0) uniform EffectBlock {\n"
        "    vec4 effectBlock[" +
        vec4Count +
        "];\n"
        "};\n\n"
        "#define EFFECT_FLOAT(index) effectBlock[(index) / 4][(index) % 4]\n\n";
    const auto define = [&text](const char* name, std::size_t index) {
        text += QByteArray("#define ") + name + " EFFECT_FLOAT(" +
                QByteArray::number(qulonglong(index)) + ")\n";
    };
    for (std::size_t index = 0; index < frameFloatCount; ++index)
        define(frameFields[index], index);
    for (std::size_t effect = 0; effect < effectCount; ++effect)
        for (std::size_t field = 0; field < rows[effect].uniforms.size(); ++field)
            define(rows[effect].uniforms[field].name, firstFieldIndex[effect] + field);
    return text;
}

} // namespace EffectCatalogue
