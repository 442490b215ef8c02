#include "sources/ISFTextureSource.h"

#include "platform/GpuGarbage.h"
#include "sources/ISFScene.h"

#include <QOpenGLFunctions_4_3_Core>

ISFTextureSource::ISFTextureSource(QString shaderName, std::shared_ptr<ISFScene> scene,
                                   const Clock& clock)
    : shaderName_(std::move(shaderName)), scene_(std::move(scene)), clock_(clock),
      startTime_(clock.now()) {}

ISFTextureSource::~ISFTextureSource() = default;

std::optional<TextureFrame> ISFTextureSource::frame(double, QSizeF outputSize) {
    if (!gl_ || !scene_)
        return std::nullopt;
    GpuGarbage::collect(gl_);
    const QSize size(int(outputSize.width()), int(outputSize.height()));
    const auto output = scene_->render(gl_, size, clock_.now() - startTime_);
    if (!output)
        return std::nullopt;
    const GLsync fence = gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const auto bound = std::chrono::nanoseconds(frameBound);
    const GLenum status =
        gl_->glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(bound.count()));
    gl_->glDeleteSync(fence);
    if (status != GL_ALREADY_SIGNALED && status != GL_CONDITION_SATISFIED)
        return std::nullopt;

    TextureFrame frame;
    frame.texture = output->texture;
    frame.size = outputSize;
    frame.hold = output->hold;
    std::lock_guard lock(frameLock_);
    lastCompletedFrame_ = frame;
    return frame;
}

std::optional<TextureFrame> ISFTextureSource::cachedFrame() const {
    std::lock_guard lock(frameLock_);
    return lastCompletedFrame_;
}
