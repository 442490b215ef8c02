/*
 * Reads frames back through a ring of pixel buffers, each guarded by a fence. A publish first
 * delivers the frames whose fences have signalled, oldest first, then queues the new read-back in
 * the next slot. Delivery therefore runs inside a later publish call, on the same thread, and the
 * last frames stay pending until another call comes.
 */
#include "output/FramePublisher.h"

#include "platform/GpuGarbage.h"

#include <QOpenGLFunctions_4_3_Core>

#include <vector>

FramePublisher::~FramePublisher() {
    // Deleting GL buffers needs a current context, which a destructor cannot count on, so the
    // names are handed over instead.
    std::vector<GLuint> buffers;
    for (const Slot& slot : slots_)
        if (slot.buffer)
            buffers.push_back(slot.buffer);
    if (!buffers.empty())
        GpuGarbage::deleteLater({}, std::move(buffers));
}

void FramePublisher::publish(QOpenGLFunctions_4_3_Core* gl, GLuint composite, QSize size,
                             const Delivery& deliver) {
    if (!ensureSize(gl, size))
        return;
    // Publish what the GPU has finished; when every slot is still in flight, wait for the
    // oldest rather than drop the frame that is about to be read.
    deliverFinished(gl, deliver, pending_ == slots_.size());

    Slot& slot = slots_[next_];
    gl->glBindTexture(GL_TEXTURE_2D, composite);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    // Four bytes a pixel at alignment 4 leave no padding between rows, which matches the stride of
    // width times 4 used on delivery.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Into the buffer, without waiting for the GPU: the bottom row comes first.
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    slot.fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the copy and its fence to the GPU now, so that a later poll with no timeout can find
    // it finished.
    gl->glFlush();
    next_ = (next_ + 1) % slots_.size();
    ++pending_;
}

void FramePublisher::deliverFinished(QOpenGLFunctions_4_3_Core* gl, const Delivery& deliver,
                                     bool isWaiting) {
    while (pending_ > 0) {
        // Adding the slot count keeps the unsigned subtraction from wrapping: with next_ 1 and two
        // pending, (1 + 3 - 2) % 3 is slot 2, then slot 0.
        Slot& slot = slots_[(next_ + slots_.size() - pending_) % slots_.size()];
        const GLenum state = gl->glClientWaitSync(slot.fence, GL_SYNC_FLUSH_COMMANDS_BIT,
                                                  isWaiting ? GLuint64(100'000'000) : 0);
        if (state == GL_TIMEOUT_EXPIRED)
            return;
        gl->glDeleteSync(slot.fence);
        slot.fence = nullptr;
        --pending_;
        // One freed slot is enough for the new frame, so the remaining fences are only polled.
        isWaiting = false;
        if (state == GL_WAIT_FAILED)
            continue;
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
        const qsizetype stride = qsizetype(size_.width()) * 4;
        const auto* pixels = static_cast<const uchar*>(gl->glMapBufferRange(
            GL_PIXEL_PACK_BUFFER, 0, stride * size_.height(), GL_MAP_READ_BIT));
        if (pixels)
            deliver(pixels, size_, stride);
        gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
}

bool FramePublisher::ensureSize(QOpenGLFunctions_4_3_Core* gl, QSize size) {
    if (size.isEmpty())
        return false;
    if (size == size_)
        return true;
    // A new size drops the pending frames undelivered: size_ describes every buffer in the ring,
    // so old and new sizes cannot be mixed.
    release(gl);
    size_ = size;
    for (Slot& slot : slots_) {
        gl->glGenBuffers(1, &slot.buffer);
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
        gl->glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(size.width()) * size.height() * 4,
                         nullptr, GL_STREAM_READ);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return true;
}

void FramePublisher::release(QOpenGLFunctions_4_3_Core* gl) {
    for (Slot& slot : slots_) {
        if (slot.fence)
            gl->glDeleteSync(slot.fence);
        if (slot.buffer)
            gl->glDeleteBuffers(1, &slot.buffer);
        slot = {};
    }
    size_ = QSize();
    next_ = 0;
    pending_ = 0;
}
