#pragma once

#include <QOpenGLFunctions_4_3_Core>
#include <QString>
#include <QStringList>

#include <memory>

class ShaderProgram;

// A program from the shader folder that draws one quad of four corners its vertex shader makes
// itself, with no vertex buffer. Built on first use; a program that does not build is logged
// once under the owner's name and not tried again, so a broken shader costs one line, not one
// per frame. Render thread.
class QuadPass {
public:
    QuadPass(QStringList shaderNames, QString owner);
    ~QuadPass();
    QuadPass(const QuadPass&) = delete;
    QuadPass& operator=(const QuadPass&) = delete;

    // True once the program exists; the first call builds it.
    bool prepare(QOpenGLFunctions_4_3_Core* gl);
    bool isBuilt() const { return program_ != nullptr; }
    GLint uniformLocation(QOpenGLFunctions_4_3_Core* gl, const char* name) const;
    // Makes the program current; set its uniforms between this and draw().
    void use(QOpenGLFunctions_4_3_Core* gl) const;
    // Draws the quad with texture unit 0 holding the texture.
    void draw(QOpenGLFunctions_4_3_Core* gl, GLuint texture) const;
    void release(QOpenGLFunctions_4_3_Core* gl);

private:
    QStringList shaderNames_;
    QString owner_;
    std::unique_ptr<ShaderProgram> program_;
    bool hasFailed_ = false;
    GLuint vertexArray_ = 0;
};
