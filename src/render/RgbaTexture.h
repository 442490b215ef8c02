#pragma once

#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

namespace RgbaTexture {

// A new RGBA texture of the size (immutable storage, one level, 8 bits a channel unless another
// format is asked for), sampled linearly and clamped at its edges: what passes write and
// renderers sample. Left unbound.
GLuint make(QOpenGLFunctions_4_3_Core* gl, QSize size, GLenum internalFormat = GL_RGBA8);

} // namespace RgbaTexture
