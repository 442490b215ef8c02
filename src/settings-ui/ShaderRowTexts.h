#pragma once

#include "sources/CustomGeneratorInfo.h"
#include "sources/ISFShaderInfo.h"

#include <QString>

#include <optional>

// What a row of the Shaders tab says under a shader's name: its error (shown in red) when it has
// one; else, for an ISF shader, its categories, and for a custom kernel, its function's name.
struct ShaderRowDetail {
    QString text;
    bool isError = false;
};

namespace ShaderRowTexts {

std::optional<ShaderRowDetail> detail(const ISFShaderInfo& info);
ShaderRowDetail detail(const CustomGeneratorInfo& info);
// The ISF type badge ("source", "filter", …).
QString badge(const ISFShaderInfo& info);

} // namespace ShaderRowTexts
