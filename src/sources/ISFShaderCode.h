#pragma once

#include <QByteArray>
#include <optional>

class ISFDocument;

// The GLSL 4.30 core texts of an ISF shader: its fragment code (and its own vertex code when a
// ".vs" file lies beside it) with a prelude that declares what ISF code may use: a uniform per
// input (float, bool, int, vec2, vec4, or a sampler for pictures), a sampler per pass target and
// imported picture, beside each sampler its _<name>_imgRect, _<name>_imgSize and _<name>_flip,
// TIME, TIMEDELTA, RENDERSIZE, PASSINDEX, FRAMEINDEX, DATE, isf_FragNormCoord, the IMG_* macros,
// and the older spellings gl_FragColor, texture2D and varying.
//
// Pictures are stored top row first, as every picture of the program is: the prelude turns the
// shader's bottom-up coordinates (isf_FragNormCoord, gl_FragCoord, texture lookups) so that the
// shader's code sees them as ISF defines them. Compiler messages count the lines of the file.
namespace ISFShaderCode {

QByteArray vertexShader(const ISFDocument& document,
                        const std::optional<QByteArray>& vertexCode = std::nullopt);
QByteArray fragmentShader(const ISFDocument& document);

} // namespace ISFShaderCode
