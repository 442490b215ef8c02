/*
 * gl_ is set only once the context exists and is current, so isValid() covers both steps.
 */
#include "support/OffscreenGl.h"

#include "platform/GpuContext.h"

OffscreenGl::OffscreenGl() {
    surface_.setFormat(GpuContext::renderFormat());
    surface_.create();
    context_ = GpuContext::createRenderContext();
    if (context_ && context_->makeCurrent(&surface_))
        gl_ = GpuContext::functions();
}

OffscreenGl::~OffscreenGl() {
    if (context_)
        context_->doneCurrent();
}
