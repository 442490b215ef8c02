/*
 * Defines one 4.3 core surface format and uses it both as the process default and for each context
 * created here. prepareProcess() has to run before createRenderContext(), which takes its share
 * context from the attribute set there.
 */
#include "platform/GpuContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>
#include <QOpenGLVersionFunctionsFactory>

namespace GpuContext {

QSurfaceFormat renderFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(4, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

void prepareProcess() {
    QSurfaceFormat::setDefaultFormat(renderFormat());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<QOpenGLContext> createRenderContext() {
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(renderFormat());
    // The application attribute does not make our own contexts share: name the share context.
    context->setShareContext(QOpenGLContext::globalShareContext());
    if (!context->create())
        return nullptr;
    // create() may succeed with a lower version than the one asked for, so the version obtained is
    // checked. The pair compares the major number first: 4.2 is refused, 4.6 passes.
    const auto version = context->format().version();
    if (version < qMakePair(4, 3))
        return nullptr;
    return context;
}

QOpenGLFunctions_4_3_Core* functions() {
    auto* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_3_Core>(context);
}

} // namespace GpuContext
