#include "render/SharedRenderObjects.h"

#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>

namespace {

const QString vertexShaderName = QStringLiteral("vertex_passthrough.vert");
const QString fragmentShaderName = QStringLiteral("fragment_main.frag");

} // namespace

const SharedRenderObjects& SharedRenderObjects::instance() {
    // Never destroyed: the objects belong to the share group, which outlives every renderer.
    static const SharedRenderObjects* const objects = [] {
        auto* made = new SharedRenderObjects;
        made->make();
        return made;
    }();
    return *objects;
}

GLuint SharedRenderObjects::pipeline() const {
    return pipeline_ ? pipeline_->id() : 0;
}

bool SharedRenderObjects::isReady() const {
    return hasDevice_ && hasLibrary_ && pipeline_ && fallbackOverlayTexture_;
}

QString SharedRenderObjects::statusMessage() const {
    if (!hasDevice_)
        return QStringLiteral("OpenGL device unavailable on this machine.");
    if (!hasLibrary_)
        return QStringLiteral("OpenGL shader library could not be loaded.");
    if (!pipeline_)
        return QStringLiteral("OpenGL render pipeline could not be created.");
    if (!fallbackOverlayTexture_)
        return QStringLiteral("OpenGL overlay texture allocation failed.");
    return QStringLiteral("OpenGL is ready.");
}

void SharedRenderObjects::make() {
    // Use the calling thread's render context, or a context of our own on the main thread.
    std::unique_ptr<QOpenGLContext> ownContext;
    QOffscreenSurface surface;
    if (!QOpenGLContext::currentContext()) {
        if (!isMainThread())
            return;
        ownContext = GpuContext::createRenderContext();
        if (!ownContext)
            return;
        surface.setFormat(ownContext->format());
        surface.create();
        if (!ownContext->makeCurrent(&surface))
            return;
    }
    auto* gl = GpuContext::functions();
    hasDevice_ = gl != nullptr;
    if (gl) {
        QString error;
        const auto vertex = ShaderLibrary::source(vertexShaderName, &error);
        const auto fragment =
            vertex ? ShaderLibrary::source(fragmentShaderName, &error) : std::nullopt;
        hasLibrary_ = vertex && fragment;
        if (hasLibrary_)
            pipeline_ = ShaderProgram::build(
                {{vertexShaderName, *vertex}, {fragmentShaderName, *fragment}}, &error);
        if (!error.isEmpty())
            qCWarning(Log::render).noquote() << "[VideoRenderer]" << error;
        if (pipeline_) {
            lumaWeightsLocation_ = gl->glGetUniformLocation(pipeline_->id(), "lumaWeights");
            codeScaleLocation_ = gl->glGetUniformLocation(pipeline_->id(), "codeScale");
        }

        const uint8_t transparentBlack[4] = {0, 0, 0, 0};
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        gl->glGenTextures(1, &fallbackOverlayTexture_);
        gl->glBindTexture(GL_TEXTURE_2D, fallbackOverlayTexture_);
        gl->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            transparentBlack);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        if (gl->glGetError() != GL_NO_ERROR) {
            gl->glDeleteTextures(1, &fallbackOverlayTexture_);
            fallbackOverlayTexture_ = 0;
        }
        // Complete before any other context of the share group uses them.
        gl->glFinish();
    }
    if (ownContext)
        ownContext->doneCurrent();
}
