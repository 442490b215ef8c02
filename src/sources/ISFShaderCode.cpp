#include "sources/ISFShaderCode.h"

#include "sources/ISFDocument.h"

namespace {

// A picture the code samples by name, with what ISF loaders declare beside each one: the
// picture's part of its texture (_<name>_imgRect, in the texture's normalised coordinates), its
// size in pixels (_<name>_imgSize) and whether it is stored upside down (_<name>_flip).
QByteArray pictureDeclarations(const QString& name) {
    const QByteArray identifier = name.toLatin1();
    return "uniform sampler2D " + identifier + ";\nuniform vec4 _" + identifier +
           "_imgRect;\nuniform vec2 _" + identifier + "_imgSize;\nuniform bool _" + identifier +
           "_flip;\n";
}

// What both stages see: the frame's values and one uniform per input, and the pictures of the
// inputs, passes and imported files.
QByteArray commonDeclarations(const ISFDocument& document) {
    QByteArray text = R"(#version 430 core
uniform int PASSINDEX;
uniform vec2 RENDERSIZE;
uniform float TIME;
uniform float TIMEDELTA;
uniform vec4 DATE;
uniform int FRAMEINDEX;
)";
    for (const ISFDocument::Input& input : document.inputs()) {
        const QByteArray name = input.info.name.toLatin1();
        switch (input.info.type) {
        case ISFInputType::bool_:
        case ISFInputType::event:
            text += "uniform bool " + name + ";\n";
            break;
        case ISFInputType::long_:
            text += "uniform int " + name + ";\n";
            break;
        case ISFInputType::point2D:
            text += "uniform vec2 " + name + ";\n";
            break;
        case ISFInputType::color:
            text += "uniform vec4 " + name + ";\n";
            break;
        case ISFInputType::image:
        case ISFInputType::audio:
        case ISFInputType::audioFFT:
            text += pictureDeclarations(input.info.name);
            break;
        case ISFInputType::float_:
            text += "uniform float " + name + ";\n";
            break;
        }
    }
    for (const ISFDocument::Pass& pass : document.passes()) {
        if (!pass.target.isEmpty())
            text += pictureDeclarations(pass.target);
    }
    for (const ISFDocument::ImportedImage& image : document.importedImages())
        text += pictureDeclarations(image.name);
    // Lookups in ISF coordinates (bottom row 0) of pictures stored top row first.
    text += R"(
vec4 isf_texture2D(sampler2D image, vec2 normalized) {
    return texture(image, vec2(normalized.x, 1.0 - normalized.y));
}
#define IMG_SIZE(image) vec2(textureSize(image, 0))
#define IMG_NORM_PIXEL(image, normalized) isf_texture2D(image, normalized)
#define IMG_PIXEL(image, pixel) isf_texture2D(image, (pixel) / IMG_SIZE(image))
#define IMG_THIS_NORM_PIXEL(image) isf_texture2D(image, isf_FragNormCoord)
#define IMG_THIS_PIXEL(image) isf_texture2D(image, isf_FragNormCoord)
#define texture2D isf_texture2D
)";
    return text;
}

QByteArray atFileLine(int line) {
    return "#line " + QByteArray::number(line) + "\n";
}

} // namespace

namespace ISFShaderCode {

QByteArray vertexShader(const ISFDocument& document, const std::optional<QByteArray>& vertexCode) {
    // Four corners of a strip over the whole target, from the vertex index alone. The top row of
    // the target (y = -1, stored first) is ISF's top (normalised y = 1).
    QByteArray text = commonDeclarations(document) + R"(
out vec2 isf_FragNormCoord;
void isf_vertShaderInit() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    isf_FragNormCoord = vec2(corner.x, 1.0 - corner.y);
}
#define vv_vertShaderInit isf_vertShaderInit
#define vv_FragNormCoord isf_FragNormCoord
#define varying out
)";
    if (vertexCode)
        return text + atFileLine(1) + *vertexCode;
    return text + "void main() {\n    isf_vertShaderInit();\n}\n";
}

QByteArray fragmentShader(const ISFDocument& document) {
    return commonDeclarations(document) + R"(
in vec2 isf_FragNormCoord;
out vec4 isf_FragColor;
vec4 isf_FragCoord() {
    return vec4(gl_FragCoord.x, RENDERSIZE.y - gl_FragCoord.y, gl_FragCoord.zw);
}
#define vv_FragNormCoord isf_FragNormCoord
#define gl_FragColor isf_FragColor
#define gl_FragCoord isf_FragCoord()
#define varying in
#define main isf_main
)" + atFileLine(document.codeFirstLine()) +
           document.code() + R"(
#undef main
void main() {
    isf_main();
}
)";
}

} // namespace ISFShaderCode
