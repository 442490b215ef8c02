#pragma once

#include "render/TextureFrame.h"

#include <QImage>
#include <QSize>

#include <optional>

class GenerativeTextureSource;
class QOpenGLFunctions_4_3_Core;

// Drawing generators in tests, with a context current on the test's thread.
namespace GeneratorTesting {

// The picture of a frame's texture, top row first.
QImage readPicture(QOpenGLFunctions_4_3_Core* gl, const TextureFrame& frame);

// Lets the GPU finish what the source dispatched, then asks again: the frame returned is the
// picture the source dispatched on the previous call.
std::optional<TextureFrame> nextFinishedFrame(QOpenGLFunctions_4_3_Core* gl,
                                              GenerativeTextureSource& source, QSize size);

// A dispatch at the source's current time, finished and read back.
QImage drawNow(QOpenGLFunctions_4_3_Core* gl, GenerativeTextureSource& source, QSize size);

} // namespace GeneratorTesting
