// One renderer over a still picture, drawing into its own drawable of the picture's size on the
// shared benchmark context.
#pragma once

#include "render/EffectManager.h"
#include "render/FramebufferTexture.h"
#include "render/VideoRenderer.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"

#include <memory>

struct BenchDeck {
    BenchDeck(const VideoFrame& picture, QSize size);
    ~BenchDeck();
    void draw();
    // Draws until the frames are drawn with the program specialised on the deck's effects as
    // they stand (built on a work thread once a frame asks for it), so that what is measured
    // next is that program.
    void warmUp();

    std::shared_ptr<StillTextureSource> source;
    TemporaryDefaults settings;
    std::shared_ptr<EffectManager> manager;
    std::unique_ptr<VideoRenderer> renderer;
    FramebufferTexture drawable;
    bool hasChroma;
};
