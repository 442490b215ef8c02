#pragma once

#include "sources/OverlayKernels.h"
#include "sources/OverlayTextureRing.h"

#include <QSize>
#include <qopengl.h>

#include <memory>
#include <optional>

class QOpenGLFunctions_4_3_Core;

// One overlay texture made of the processed camera laid over the particles (the kernel
// "overlay_composite"), as large as the larger of each dimension of the two. At most one
// composite is in flight; a call that finds it busy returns the newest finished one. Like every
// overlay pass it returns the newest finished texture, never the one just submitted.
//
// One caller at a time, on render threads with a context of the share group current.
class OverlayComposite {
public:
    static constexpr int maxFramesInFlight = 1;

    struct Input {
        GLuint texture = 0;
        QSize size;
    };

    OverlayComposite() = default;
    OverlayComposite(const OverlayComposite&) = delete;
    OverlayComposite& operator=(const OverlayComposite&) = delete;

    // Takes the kernel; later calls take it again (a missing kernel keeps the one found before).
    void configure(QOpenGLFunctions_4_3_Core* gl);
    // None without the kernel, or before the first composite finished.
    std::optional<GLuint> composite(QOpenGLFunctions_4_3_Core* gl, Input camera, Input particles);

    // The size of a composite of inputs of these sizes.
    static QSize sizeFor(QSize camera, QSize particles);
    bool isReady() const { return kernel_.program != nullptr; }
    OverlayTextureRing& ring() { return ring_; }

private:
    OverlayKernels::Kernel kernel_;
    OverlayTextureRing ring_{maxFramesInFlight};
};
