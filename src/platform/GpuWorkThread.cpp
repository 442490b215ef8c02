#include "platform/GpuWorkThread.h"

#include "platform/GpuContext.h"

#include <QOpenGLContext>

GpuWorkThread::GpuWorkThread() : context_(GpuContext::createRenderContext()) {
    // The surface is made here: offscreen surfaces belong to the main thread.
    surface_.setFormat(context_ ? context_->format() : GpuContext::renderFormat());
    surface_.create();
    thread_.setObjectName(QStringLiteral("GpuWorkThread"));
    receiver_ = std::make_unique<QObject>();
    receiver_->moveToThread(&thread_);
    if (context_)
        context_->moveToThread(&thread_);
    thread_.start();
    // The context is made current as the thread starts, not with its first work: one that is
    // first made current only to be destroyed (a thread that was never given work) brings down
    // the software driver.
    post([](QOpenGLFunctions_4_3_Core*) {});
}

GpuWorkThread::~GpuWorkThread() {
    // The context is released on its own thread, after the work already posted.
    post([this](QOpenGLFunctions_4_3_Core*) {
        if (context_ && QOpenGLContext::currentContext() == context_.get())
            context_->doneCurrent();
        context_.reset();
    });
    thread_.quit();
    thread_.wait();
    receiver_.reset();
}

void GpuWorkThread::post(Work work) {
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, work = std::move(work)] {
            QOpenGLFunctions_4_3_Core* gl = nullptr;
            if (context_ && (QOpenGLContext::currentContext() == context_.get() ||
                             context_->makeCurrent(&surface_)))
                gl = GpuContext::functions();
            work(gl);
        },
        Qt::QueuedConnection);
}
