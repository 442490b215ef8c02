/*
 * Runs a generator source and reads its texture back to the CPU, waiting for the GPU in between so
 * that a test sees finished pixels.
 */
#include "sources/GeneratorTesting.h"

#include "sources/GenerativeTextureSource.h"

#include <QOpenGLFunctions_4_3_Core>

namespace GeneratorTesting {

QImage readPicture(QOpenGLFunctions_4_3_Core* gl, const TextureFrame& frame) {
    QImage picture(frame.size.toSize(), QImage::Format_RGBA8888);
    gl->glBindTexture(GL_TEXTURE_2D, frame.texture);
    // At four bytes a pixel a row's length is a multiple of 4, so GL packs the rows exactly as
    // QImage lays them out.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return picture;
}

std::optional<TextureFrame> nextFinishedFrame(QOpenGLFunctions_4_3_Core* gl,
                                              GenerativeTextureSource& source, QSize size) {
    gl->glFinish();
    return source.frame(0, size);
}

QImage drawNow(QOpenGLFunctions_4_3_Core* gl, GenerativeTextureSource& source, QSize size) {
    source.frame(0, size);
    const auto frame = nextFinishedFrame(gl, source, size);
    return frame ? readPicture(gl, *frame) : QImage();
}

} // namespace GeneratorTesting
