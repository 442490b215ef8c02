/*
 * Pairs one framebuffer with a texture that is replaced at each new size. resize() makes the
 * framebuffer once and attaches each new texture to it; release() goes back to the empty state,
 * from which resize() can start again.
 */
#include "render/FramebufferTexture.h"

#include "platform/GpuGarbage.h"
#include "render/RgbaTexture.h"

#include <QOpenGLFunctions_4_3_Core>

FramebufferTexture::~FramebufferTexture() {
    if (texture_)
        GpuGarbage::deleteLater({texture_}, {});
}

bool FramebufferTexture::resize(QOpenGLFunctions_4_3_Core* gl, QSize size) {
    // An unchanged size keeps the texture and the picture in it.
    if (size == size_ && texture_)
        return true;
    if (texture_)
        gl->glDeleteTextures(1, &texture_);
    if (!framebuffer_)
        gl->glGenFramebuffers(1, &framebuffer_);
    texture_ = RgbaTexture::make(gl, size);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    size_ = size;
    const bool isComplete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (isComplete) {
        // The framebuffer stays bound afterwards, and the clear colour stays opaque black.
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    return isComplete;
}

void FramebufferTexture::release(QOpenGLFunctions_4_3_Core* gl) {
    if (texture_)
        gl->glDeleteTextures(1, &texture_);
    if (framebuffer_)
        gl->glDeleteFramebuffers(1, &framebuffer_);
    // With the names at 0 the destructor has no texture left to hand over.
    texture_ = framebuffer_ = 0;
    size_ = QSize();
}
