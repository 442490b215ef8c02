/*
 * Builds an offscreen surface and a render context; `gl` stays null unless the context was created
 * and made current.
 */
#include "BenchGpu.h"

#include "platform/GpuContext.h"

BenchGpu::BenchGpu() {
    surface.setFormat(GpuContext::renderFormat());
    surface.create();
    context = GpuContext::createRenderContext();
    if (context && context->makeCurrent(&surface))
        gl = GpuContext::functions();
}

BenchGpu& gpu() {
    static BenchGpu* const instance = new BenchGpu;
    return *instance;
}
