#include "BenchDeck.h"

#include "BenchGpu.h"
#include "platform/MainThreadDeleter.h"

BenchDeck::BenchDeck(const VideoFrame& picture, QSize size)
    : source(std::make_shared<StillTextureSource>(picture)),
      manager(makeMainThreadShared<EffectManager>(settings.store)),
      renderer(VideoRenderer::create(source)) {
    renderer->setEffectManager(manager);
    drawable.resize(gpu().gl, size);
}

BenchDeck::~BenchDeck() {
    renderer->releaseGpuResources();
    drawable.release(gpu().gl);
}

void BenchDeck::draw() {
    renderer->draw(drawable.framebuffer(), drawable.size());
}
