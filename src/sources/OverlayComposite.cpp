/*
 * Merges two textures in one compute pass and hands out results through a ring. Each call first
 * takes in finished work, then either submits a new pass or, when busy, submits nothing. Until
 * configure() has found the kernel, composite() gives nothing.
 */
#include "sources/OverlayComposite.h"

#include "platform/ShaderProgram.h"
#include "sources/OverlayKernels.h"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

void OverlayComposite::configure(QOpenGLFunctions_4_3_Core* gl) {
    const auto kernel = OverlayKernels::kernel(gl, QStringLiteral("overlay_composite"));
    if (kernel.isFound)
        kernel_ = kernel;
}

QSize OverlayComposite::sizeFor(QSize camera, QSize particles) {
    // Each side is chosen on its own: 1280x720 and 960x960 give 1280x960, a size neither input
    // has.
    return {std::max(camera.width(), particles.width()),
            std::max(camera.height(), particles.height())};
}

std::optional<GLuint> OverlayComposite::composite(QOpenGLFunctions_4_3_Core* gl, Input camera,
                                                  Input particles) {
    if (!kernel_.program)
        return std::nullopt;
    // Collecting comes before the busy test: with one pass allowed in flight, nothing else here
    // frees its place.
    ring_.collectFinished(gl);
    if (ring_.isBusy())
        return ring_.completed();
    const QSize size = sizeFor(camera.size, particles.size);
    ring_.ensureSize(gl, size);
    const GLuint output = ring_.takeSlot();

    gl->glUseProgram(kernel_.program->id());
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, camera.texture);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, particles.texture);
    OverlayKernels::writeImage(gl, kernel_, output, size);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glUseProgram(0);
    ring_.submit(gl, output);
    return ring_.completed();
}
