#include "render/SharedRenderObjects.h"

#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "render/EffectProgramCache.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QThread>

const SharedRenderObjects& SharedRenderObjects::instance() {
    // Never destroyed: the objects belong to the share group, which outlives every renderer.
    static SharedRenderObjects* const objects = [] {
        auto* made = new SharedRenderObjects;
        made->make();
        return made;
    }();
    if (isMainThread())
        objects->startBuildingVariants();
    return *objects;
}

bool SharedRenderObjects::isReady() const {
    return hasDevice_ && hasLibrary_ && effectPrograms_ && fallbackOverlayTexture_;
}

QString SharedRenderObjects::statusMessage() const {
    if (!hasDevice_)
        return QStringLiteral("OpenGL device unavailable on this machine.");
    if (!hasLibrary_)
        return QStringLiteral("OpenGL shader library could not be loaded.");
    if (!effectPrograms_)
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
        auto sources = EffectProgram::Sources::load(&error);
        hasLibrary_ = sources.has_value();
        auto general =
            sources ? EffectProgram::build(*sources, EffectProgramKey::general(), &error) : nullptr;
        if (!error.isEmpty())
            qCWarning(Log::render).noquote() << "[VideoRenderer]" << error;
        if (general)
            effectPrograms_ =
                std::make_unique<EffectProgramCache>(std::move(*sources), std::move(general));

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

// The work thread's surface must be made on the main thread: until a call there, every frame
// draws with the general program.
void SharedRenderObjects::startBuildingVariants() {
    if (hasStartedVariants_ || !effectPrograms_ || !QCoreApplication::instance())
        return;
    hasStartedVariants_ = true;
    effectPrograms_->startBuilding();
    // The work thread and its context go before the application's windowing does.
    qAddPostRoutine([] { SharedRenderObjects::instance().effectPrograms()->stopBuilding(); });
}

bool SharedRenderObjects::isWarmingUp() {
    return isWarmingUp_;
}

// The offscreen surface must be made on the main thread; the context is made on the warm-up's
// own thread, and handed back to the main thread, which deletes it.
GpuWarmUp::GpuWarmUp() {
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(GpuContext::renderFormat());
    surface_->create();
    SharedRenderObjects::isWarmingUp_ = true;
    thread_.reset(QThread::create([this] {
        context_ = GpuContext::createRenderContext();
        if (context_ && context_->makeCurrent(surface_.get())) {
            SharedRenderObjects::instance();
            context_->doneCurrent();
        }
        SharedRenderObjects::isWarmingUp_ = false;
        if (context_)
            context_->moveToThread(QCoreApplication::instance()->thread());
    }));
    thread_->start();
}

GpuWarmUp::~GpuWarmUp() {
    if (thread_)
        thread_->wait();
}
