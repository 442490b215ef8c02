#pragma once

#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

namespace RgbaTexture {

// A new RGBA 8-bit texture of the size (immutable storage, one level), sampled linearly and
// clamped at its edges: what passes write and renderers sample. Left unbound.
GLuint make(QOpenGLFunctions_4_3_Core* gl, QSize size);

} // namespace RgbaTexture
