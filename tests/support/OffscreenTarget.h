#pragma once

#include "render/FramebufferTexture.h"

#include <QImage>

class QOpenGLFunctions_4_3_Core;
class VideoRenderer;

// A framebuffer of the current context that tests draw renderers into and read back.
class OffscreenTarget {
public:
    OffscreenTarget(QOpenGLFunctions_4_3_Core* gl, QSize size);
    ~OffscreenTarget();

    // Lets the renderer draw its next frame here and waits until the GPU is done; true when the
    // target took a new picture.
    bool draw(VideoRenderer& renderer);
    // The picture, top row first.
    QImage read() const;

    QSize size() const { return target_.size(); }
    GLuint framebuffer() const { return target_.framebuffer(); }

private:
    QOpenGLFunctions_4_3_Core* gl_;
    FramebufferTexture target_;
};

// Measures of pictures read back, on the 0…255 scale.
namespace PictureMeasure {

// Mean absolute difference over every colour channel of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b);
double meanLuma(const QImage& picture);
// Standard deviation of the luma: about 0 for one flat colour.
double lumaSpread(const QImage& picture);
// The pixel's colour as {r, g, b}.
std::vector<int> rgb(const QImage& picture, int x, int y);

} // namespace PictureMeasure
