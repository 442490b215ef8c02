/*
 * Creates a texture through the active unit's 2D binding, setting its storage and sampling before
 * handing out the name.
 */
#include "render/RgbaTexture.h"

#include <QOpenGLFunctions_4_3_Core>

namespace RgbaTexture {

GLuint make(QOpenGLFunctions_4_3_Core* gl, QSize size, GLenum internalFormat) {
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The size cannot change afterwards: SurfaceMirror::copy() deletes its texture and makes
    // another when the wanted size differs.
    gl->glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat, size.width(), size.height());
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A texture the caller had bound here before is not bound again.
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace RgbaTexture
