#pragma once

#include <QImage>
#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

// Reading overlay textures back in tests, with a context current on the test's thread.
namespace OverlayTesting {

QSize textureSize(QOpenGLFunctions_4_3_Core* gl, GLuint texture);
// The texture's picture (premultiplied RGBA as stored), top row first.
QImage readTexture(QOpenGLFunctions_4_3_Core* gl, GLuint texture);
// Pixels whose alpha is above 0.
int coveredPixels(const QImage& picture);

} // namespace OverlayTesting
