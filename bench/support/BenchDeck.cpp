/*
 * Ties a still picture, an effect manager and a renderer to one drawable, all on the context from
 * gpu(). Call warmUp() after changing effects and before timing draw().
 */
#include "BenchDeck.h"

#include "BenchGpu.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectProgramCache.h"
#include "render/SharedRenderObjects.h"

#include <QThread>

BenchDeck::BenchDeck(const VideoFrame& picture, QSize size)
    : source(std::make_shared<StillTextureSource>(picture)),
      manager(makeMainThreadShared<EffectManager>(settings.store)),
      renderer(VideoRenderer::create(source)), hasChroma(picture.layout != VideoFrameLayout::Rgba) {
    renderer->setEffectManager(manager);
    drawable.resize(gpu().gl, size);
}

BenchDeck::~BenchDeck() {
    // GPU objects are freed explicitly here, before the members that own them are destroyed.
    renderer->releaseGpuResources();
    drawable.release(gpu().gl);
}

void BenchDeck::draw() {
    renderer->draw(drawable.framebuffer(), drawable.size());
}

void BenchDeck::warmUp() {
    auto& programs = *SharedRenderObjects::instance().effectPrograms();
    for (;;) {
        draw();
        gpu().gl->glFinish();
        // The key is taken anew after each draw and must match the picture's chroma layout, hence
        // `hasChroma`.
        if (programs.hasVariant(EffectProgramKey::of(renderer->effectData(), hasChroma, false)))
            break;
        QThread::msleep(5);
    }
    // The first frame with the program is drawn outside the measurement too.
    draw();
    gpu().gl->glFinish();
}
