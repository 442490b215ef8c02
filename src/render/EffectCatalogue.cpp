/*
 * Checks the effect catalogue at compile time and writes its block layout out as GLSL. Both halves
 * rely on the same field indices, so the names the shader reads land on the floats that the C++
 * side fills.
 */
#include "render/EffectCatalogue.h"

namespace EffectCatalogue {

namespace {

// Every row must be one the rest of the program can derive from.
constexpr bool rowsAreWellFormed() {
    for (std::size_t effect = 0; effect < effectCount; ++effect) {
        const EffectRow& row = rows[effect];
        if (row.parameters.size() > std::size_t(VideoEffect::maximumParameterCount))
            return false;
        // Comparing with earlier rows only still covers each pair once.
        for (std::size_t other = 0; other < effect; ++other)
            if (std::string_view(rows[other].id) == row.id)
                return false;
        std::size_t switches = 0;
        for (const UniformField& field : row.uniforms) {
            if (field.source == Source::onSwitch)
                ++switches;
            else if (field.parameter < 0 || std::size_t(field.parameter) >= row.parameters.size())
                return false;
            // blockIndex() returns the first match, frame fields included, so a repeated name
            // yields an earlier index than this field's own position.
            if (blockIndex(field.name) != firstFieldIndex[effect] + (&field - row.uniforms.data()))
                return false; // a block field name used twice
        }
        // An effect in the block has exactly one on switch and one shader switch.
        const bool inBlock = !row.uniforms.empty();
        // Overlay effects have no fields, so they must have no shader switch and no on switch.
        if (inBlock != (row.shaderSwitch != nullptr) || switches != (inBlock ? 1u : 0u))
            return false;
    }
    return true;
}

// A malformed row stops the build here.
static_assert(rowsAreWellFormed());

} // namespace

QByteArray glslBlock() {
    // Divides exactly, because blockFloatCount is rounded up to a multiple of 4.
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
    // For example, zoomAmount has index 19, so its macro reads effectBlock[4][3].
    const auto define = [&text](const char* name, std::size_t index) {
        text += QByteArray("#define ") + name + " EFFECT_FLOAT(" +
                QByteArray::number(qulonglong(index)) + ")\n";
    };
    for (std::size_t index = 0; index < frameFloatCount; ++index)
        define(frameFields[index], index);
    // Overlay effects add no names, and the alignment gaps and reserved float stay unnamed.
    for (std::size_t effect = 0; effect < effectCount; ++effect)
        for (std::size_t field = 0; field < rows[effect].uniforms.size(); ++field)
            define(rows[effect].uniforms[field].name, firstFieldIndex[effect] + field);
    return text;
}

} // namespace EffectCatalogue
