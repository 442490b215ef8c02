#pragma once

#include <QSize>
#include <qopengl.h>

#include <array>
#include <functional>

class QOpenGLFunctions_4_3_Core;

// Reads the output's composite back from the GPU without waiting for it: each frame is copied
// into a pixel buffer with a fence, and delivered (to the frame share) once the GPU has finished
// it, a frame or two later. Render thread.
class FramePublisher {
public:
    FramePublisher() = default;
    // Buffers not released on the render thread wait for the next render thread to delete them.
    ~FramePublisher();
    FramePublisher(const FramePublisher&) = delete;
    FramePublisher& operator=(const FramePublisher&) = delete;

    // Receives a finished frame: BGRx pixels, bottom row first, `stride` bytes apart.
    using Delivery = std::function<void(const uchar* pixels, QSize size, qsizetype stride)>;

    // Starts reading the composite texture (top row at t = 1) of `size` pixels back.
    void publish(QOpenGLFunctions_4_3_Core* gl, GLuint composite, QSize size,
                 const Delivery& deliver);
    void release(QOpenGLFunctions_4_3_Core* gl);

private:
    struct Slot {
        GLuint buffer = 0;
        GLsync fence = nullptr;
    };
    bool ensureSize(QOpenGLFunctions_4_3_Core* gl, QSize size);
    void deliverFinished(QOpenGLFunctions_4_3_Core* gl, const Delivery& deliver, bool isWaiting);

    std::array<Slot, 3> slots_{};
    QSize size_;
    // The slot the next read-back goes to; the oldest pending read-back is `next_ - pending_`.
    size_t next_ = 0;
    size_t pending_ = 0;
};
