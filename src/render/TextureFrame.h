#pragma once

#include "platform/media/YCbCrMatrix.h"

#include <QSizeF>
#include <qopengl.h>

#include <memory>

// One picture of a texture source, as GL textures of the process's share group. A frame holds
// its textures only: while any copy of it lives, its source does not write into them again, so
// a renderer keeps its copy until the GPU has finished the draw that reads it.
struct TextureFrame {
    // The image (RGBA) or, for a two-plane YCbCr picture, the luma plane.
    GLuint texture = 0;
    // The interleaved CbCr plane of a YCbCr picture; 0 for RGBA.
    GLuint chromaTexture = 0;
    // Pixel size of `texture`.
    QSizeF size;
    // The YCbCr values use the video range rather than the full range; false for RGBA.
    bool isVideoRange = false;
    // How the YCbCr values were made from RGB, and what a sampled value is multiplied by to
    // give its 8-bit code (the planes' samples are 8-bit, or 10 bits in the top or low bits of
    // 16-bit samples).
    YCbCrMatrix colorMatrix = YCbCrMatrix::bt709;
    float codeScale = 255.0f;
    // Signalled when the textures are written; a renderer on another context waits for it
    // (glWaitSync) before sampling. Null when the producer's own context draws it.
    GLsync ready = nullptr;
    // Keeps the textures from being reused while the frame lives.
    std::shared_ptr<const void> hold;

    bool hasChroma() const { return chromaTexture != 0; }
};
