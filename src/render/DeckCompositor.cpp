/*
 * Draws textures as full-target passes through one shared shader, in two stages. First compose()
 * blends the layers into an offscreen target, then present() copies that target's texture into a
 * framebuffer with blending off. Both build the shader on first use through prepare() and end in
 * drawLayer(), which sets the uniforms for each draw.
 */
#include "render/DeckCompositor.h"

#include "render/FramebufferTexture.h"

#include <QOpenGLFunctions_4_3_Core>

DeckCompositor::DeckCompositor()
    : pass_({QStringLiteral("vertex_passthrough.vert"), QStringLiteral("fragment_composite.frag")},
            QStringLiteral("DeckCompositor")) {}

DeckCompositor::~DeckCompositor() = default;

bool DeckCompositor::prepare(QOpenGLFunctions_4_3_Core* gl) {
    if (pass_.isBuilt())
        return true;
    if (!pass_.prepare(gl))
        return false;
    // Read only after a successful build, since locations belong to the linked program.
    opacityLocation_ = pass_.uniformLocation(gl, "opacity");
    isDrawnPictureLocation_ = pass_.uniformLocation(gl, "isDrawnPicture");
    fitLocation_ = pass_.uniformLocation(gl, "fit");
    return true;
}

void DeckCompositor::compose(QOpenGLFunctions_4_3_Core* gl, std::span<const Layer> layers,
                             FramebufferTexture& target) {
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    gl->glViewport(0, 0, target.size().width(), target.size().height());
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // Comes after the clear, so a failed shader build still leaves a black target.
    if (!prepare(gl))
        return;
    gl->glEnable(GL_BLEND);
    // Colour blends by the layer's alpha; the composite itself stays opaque.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const Layer& layer : layers)
        if (layer.texture && layer.opacity > 0)
            drawLayer(gl, layer, target.size());
    gl->glDisable(GL_BLEND);
}

void DeckCompositor::present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint framebuffer,
                             QSize size) {
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glViewport(0, 0, size.width(), size.height());
    gl->glDisable(GL_BLEND);
    if (!prepare(gl))
        return;
    // Marked as a drawn picture so that both fit factors stay 1.
    drawLayer(gl, Layer{composite, 1, true, {}}, size);
}

void DeckCompositor::drawLayer(QOpenGLFunctions_4_3_Core* gl, const Layer& layer,
                               QSize targetSize) {
    float fitX = 1, fitY = 1;
    if (!layer.isDrawnPicture && !layer.imageSize.isEmpty() && !targetSize.isEmpty()) {
        const double targetAspect = double(targetSize.width()) / targetSize.height();
        const double imageAspect = layer.imageSize.width() / layer.imageSize.height();
        // Only one axis gets a factor above 1. A square image on a 1920x1080 target has aspect 1
        // against 1.78, so fitX is 1.78 and fitY stays 1.
        if (imageAspect < targetAspect)
            fitX = float(targetAspect / imageAspect);
        else
            fitY = float(imageAspect / targetAspect);
    }
    // Must come before the uniforms, which glUniform writes to the program in use.
    pass_.use(gl);
    gl->glUniform1f(opacityLocation_, layer.opacity);
    gl->glUniform1i(isDrawnPictureLocation_, layer.isDrawnPicture ? 1 : 0);
    gl->glUniform2f(fitLocation_, fitX, fitY);
    pass_.draw(gl, layer.texture);
}

void DeckCompositor::release(QOpenGLFunctions_4_3_Core* gl) {
    pass_.release(gl);
}
