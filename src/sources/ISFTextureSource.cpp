/*
 * Draws one frame at a time and hands it out only once its fence has passed. The pending frame is
 * carried from call to call in sent_: empty means draw, set means wait again on the same fence. A
 * finished frame is also stored under frameLock_, the lock shared with cachedFrame().
 */
#include "sources/ISFTextureSource.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "sources/ISFScene.h"

#include <QOpenGLFunctions_4_3_Core>

ISFTextureSource::ISFTextureSource(QString shaderName, std::shared_ptr<ISFScene> scene,
                                   const Clock& clock)
    : shaderName_(std::move(shaderName)), scene_(std::move(scene)), clock_(clock),
      startTime_(clock.now()) {}

ISFTextureSource::~ISFTextureSource() {
    if (!sent_)
        return;
    if (auto* gl = GpuContext::functions())
        gl->glDeleteSync(sent_->fence);
    else
        GpuGarbage::deleteSyncsLater({sent_->fence});
}

std::optional<TextureFrame> ISFTextureSource::frame(double, QSizeF outputSize) {
    if (!gl_ || !scene_)
        return std::nullopt;
    GpuGarbage::collect(gl_);
    // A frame left by a timed-out call keeps the size it was drawn for, even if outputSize has
    // changed since.
    if (!sent_) {
        const QSize size(int(outputSize.width()), int(outputSize.height()));
        const auto output = scene_->render(gl_, size, clock_.now() - startTime_);
        if (!output)
            return std::nullopt;
        TextureFrame frame;
        frame.texture = output->texture;
        frame.size = outputSize;
        frame.hold = output->hold;
        sent_ = Sent{std::move(frame), gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)};
    }
    const auto bound = std::chrono::nanoseconds(frameBound);
    // The flush bit submits the fence; without it the wait could use up the bound on commands
    // still queued.
    const GLenum status =
        gl_->glClientWaitSync(sent_->fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(bound.count()));
    if (status == GL_TIMEOUT_EXPIRED)
        return std::nullopt;
    gl_->glDeleteSync(sent_->fence);
    const TextureFrame frame = std::move(sent_->frame);
    sent_.reset();
    // A failed wait drops the frame, so the next call draws anew and lastCompletedFrame_ keeps the
    // older picture.
    if (status == GL_WAIT_FAILED)
        return std::nullopt;
    std::lock_guard lock(frameLock_);
    lastCompletedFrame_ = frame;
    return frame;
}

std::optional<TextureFrame> ISFTextureSource::cachedFrame() const {
    std::lock_guard lock(frameLock_);
    return lastCompletedFrame_;
}
