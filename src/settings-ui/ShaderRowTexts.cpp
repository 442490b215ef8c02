/*
 * Turns a shader's info into the words its row shows, without keeping any state.
 */
#include "settings-ui/ShaderRowTexts.h"

namespace ShaderRowTexts {

std::optional<ShaderRowDetail> detail(const ISFShaderInfo& info) {
    // The error is tested first, so it hides the categories of a shader that has both.
    if (info.compilationError)
        return ShaderRowDetail{*info.compilationError, true};
    if (!info.categories.isEmpty())
        return ShaderRowDetail{info.categories.join(QStringLiteral(", ")), false};
    return std::nullopt;
}

ShaderRowDetail detail(const CustomGeneratorInfo& info) {
    if (info.compilationError)
        return {*info.compilationError, true};
    // A kernelName of "glow" reads "generator_glow"; unlike an ISF shader, a custom kernel always
    // gets a detail.
    return {QStringLiteral("generator_") + info.kernelName, false};
}

QString badge(const ISFShaderInfo& info) {
    return rawValue(info.isfType);
}

} // namespace ShaderRowTexts
