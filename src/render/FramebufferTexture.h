#pragma once

#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

// An RGBA8 texture and a framebuffer of the current context that draws into it: a deck's own
// picture, a window's composite. Made, resized and released on the render thread. Its picture
// keeps its top row at the top of the texture (t = 1), as the GPU draws it.
class FramebufferTexture {
public:
    FramebufferTexture() = default;
    // Leaves a texture that was not released to GpuGarbage; the framebuffer goes with its
    // context.
    ~FramebufferTexture();
    FramebufferTexture(const FramebufferTexture&) = delete;
    FramebufferTexture& operator=(const FramebufferTexture&) = delete;

    // Makes the texture, or makes it again at a new size, cleared to opaque black. False when
    // the framebuffer cannot be completed.
    bool resize(QOpenGLFunctions_4_3_Core* gl, QSize size);
    void release(QOpenGLFunctions_4_3_Core* gl);

    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    QSize size() const { return size_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    QSize size_;
};
