/*
 * Draws one texture as a four-vertex strip with a shader program built on first need; prepare()
 * must have returned true before the other drawing calls, and use() must precede draw().
 */
#include "render/QuadPass.h"

#include "platform/Log.h"
#include "platform/ShaderProgram.h"

QuadPass::QuadPass(QStringList shaderNames, QString owner)
    : shaderNames_(std::move(shaderNames)), owner_(std::move(owner)) {}

QuadPass::~QuadPass() = default;

bool QuadPass::prepare(QOpenGLFunctions_4_3_Core* gl) {
    if (program_)
        return true;
    // A failed build is remembered, so asking again neither retries nor logs twice.
    if (hasFailed_)
        return false;
    QString error;
    program_ = ShaderProgram::fromLibrary(shaderNames_, &error);
    if (!program_) {
        hasFailed_ = true;
        qCWarning(Log::render).noquote() << "[" + owner_ + "]" << error;
        return false;
    }
    gl->glGenVertexArrays(1, &vertexArray_);
    return true;
}

GLint QuadPass::uniformLocation(QOpenGLFunctions_4_3_Core* gl, const char* name) const {
    return gl->glGetUniformLocation(program_->id(), name);
}

void QuadPass::use(QOpenGLFunctions_4_3_Core* gl) const {
    gl->glUseProgram(program_->id());
}

void QuadPass::draw(QOpenGLFunctions_4_3_Core* gl, GLuint texture) const {
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // Holds no attributes, but a core profile draws nothing without a bound vertex array.
    gl->glBindVertexArray(vertexArray_);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl->glBindVertexArray(0);
}

// Needs the GL context current. prepare() can build again afterwards, unless it failed before:
// hasFailed_ stays set.
void QuadPass::release(QOpenGLFunctions_4_3_Core* gl) {
    program_.reset();
    if (vertexArray_)
        gl->glDeleteVertexArrays(1, &vertexArray_);
    vertexArray_ = 0;
}
