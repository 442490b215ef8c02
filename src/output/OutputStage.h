#pragma once

#include "output/QuadCorners.h"
#include "render/QuadPass.h"
#include "render/SurfacePresenter.h"

#include <QImage>

#include <mutex>

// The last stage of the output window's picture, on its render thread: draws the flat composite
// into the window through the corner pin, the pinned overlays (test pattern, stopwatch) under the
// same pin, and the unpinned ones (geometry editor, exit hint) over everything.
class OutputStage final : public SurfacePresenter {
public:
    OutputStage();
    ~OutputStage() override;

    // Main thread.
    void setCorners(const QuadCorners& corners);
    // Overlay images of the window's pixel size (alpha premultiplied); a null image: none.
    void setOverlays(const QImage& pinned, const QImage& unpinned);

    // Render thread.
    void present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint framebuffer,
                 QSize size) override;
    // Any thread.
    bool drawsCompositeAsItIs() const override;
    void release(QOpenGLFunctions_4_3_Core* gl) override;

private:
    struct Overlay {
        GLuint texture = 0;
        bool isShown = false;
    };
    bool prepare(QOpenGLFunctions_4_3_Core* gl);
    void upload(QOpenGLFunctions_4_3_Core* gl, Overlay& overlay, const QImage& image);
    void draw(QOpenGLFunctions_4_3_Core* gl, GLuint texture, bool isDrawnPicture, const float* pin,
              QSize size);

    mutable std::mutex mutex_;
    QuadCorners corners_;
    QImage pinnedImage_;
    QImage unpinnedImage_;
    quint64 overlayVersion_ = 0;

    // Render thread only.
    QuadPass pass_;
    GLint pinLocation_ = -1;
    GLint outputSizeLocation_ = -1;
    GLint isDrawnPictureLocation_ = -1;
    Overlay pinned_;
    Overlay unpinned_;
    quint64 uploadedVersion_ = 0;
};
