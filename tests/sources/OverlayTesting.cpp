/*
 * Reads a texture's size and pixels back from the GPU through the current context, and counts the
 * pixels of a picture that are not fully transparent.
 */
#include "OverlayTesting.h"

#include <QOpenGLFunctions_4_3_Core>

namespace OverlayTesting {

QSize textureSize(QOpenGLFunctions_4_3_Core* gl, GLuint texture) {
    GLint width = 0, height = 0;
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

QImage readTexture(QOpenGLFunctions_4_3_Core* gl, GLuint texture) {
    QImage picture(textureSize(gl, texture), QImage::Format_RGBA8888_Premultiplied);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // Four-byte RGBA pixels keep each row a multiple of four, the same row length QImage uses, so
    // the pixels land in its buffer without gaps.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return picture;
}

int coveredPixels(const QImage& picture) {
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            covered += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    return covered;
}

} // namespace OverlayTesting
