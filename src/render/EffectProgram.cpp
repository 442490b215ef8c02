/*
 * Loads the effect shader's two texts and builds linked programs from them. One loaded Sources can
 * serve many builds: the vertex text is used as it is, while the fragment text is specialised for
 * the key just before compiling. A failed step returns an empty result and leaves the message to
 * the error pointer handed down.
 */
#include "render/EffectProgram.h"

#include "platform/GpuContext.h"
#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"
#include "render/EffectCatalogue.h"

#include <QOpenGLFunctions_4_3_Core>

namespace {

const QString vertexShaderName = QStringLiteral("vertex_passthrough.vert");
const QString fragmentShaderName = QStringLiteral("fragment_main.frag");

} // namespace

std::optional<EffectProgram::Sources> EffectProgram::Sources::load(QString* error) {
    auto vertex = ShaderLibrary::source(vertexShaderName, error);
    if (!vertex)
        return std::nullopt;
    // The parameter block's GLSL is generated from the catalogue and passed in under its file
    // name, which keeps the shader's layout in step with EffectUniforms.
    auto fragment = ShaderLibrary::source(
        fragmentShaderName, error,
        {{QString::fromLatin1(EffectCatalogue::glslBlockFileName), EffectCatalogue::glslBlock()}});
    if (!fragment)
        return std::nullopt;
    return Sources{std::move(*vertex), std::move(*fragment)};
}

std::shared_ptr<const EffectProgram> EffectProgram::build(const Sources& sources,
                                                          EffectProgramKey key, QString* error) {
    auto program = ShaderProgram::build({{vertexShaderName, sources.vertex},
                                         {fragmentShaderName, key.specialise(sources.fragment)}},
                                        error);
    if (!program)
        return nullptr;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<const EffectProgram>(new EffectProgram(key, std::move(program)));
}

EffectProgram::EffectProgram(EffectProgramKey key, std::unique_ptr<ShaderProgram> program)
    : key_(key), program_(std::move(program)) {
    auto* gl = GpuContext::functions();
    // The location is -1 when the linked program does not use the uniform, which can differ
    // between keys; OpenGL ignores glUniform calls on location -1.
    lumaWeightsLocation_ = gl->glGetUniformLocation(program_->id(), "lumaWeights");
    codeScaleLocation_ = gl->glGetUniformLocation(program_->id(), "codeScale");
}

EffectProgram::~EffectProgram() = default;

GLuint EffectProgram::id() const {
    return program_->id();
}
