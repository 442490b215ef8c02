#include "sources/OverlayTextureRing.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "render/RgbaTexture.h"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

namespace {

bool hasOverlayFencePassed(QOpenGLFunctions_4_3_Core* gl, GLsync fence) {
    const GLenum status = gl->glClientWaitSync(fence, 0, 0);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

} // namespace

OverlayTextureRing::OverlayTextureRing(int maxInFlight)
    : maxInFlight_(maxInFlight), isComplete_(hasOverlayFencePassed) {}

OverlayTextureRing::~OverlayTextureRing() {
    std::vector<GLuint> textures = retired_;
    for (GLuint texture : textures_)
        if (texture)
            textures.push_back(texture);
    std::vector<GLsync> fences;
    for (const Pass& pass : inFlight_)
        fences.push_back(pass.fence);
    if (auto* gl = GpuContext::functions()) {
        for (GLsync fence : fences)
            gl->glDeleteSync(fence);
        gl->glDeleteTextures(GLsizei(textures.size()), textures.data());
    } else {
        GpuGarbage::deleteSyncsLater(std::move(fences));
        GpuGarbage::deleteLater(std::move(textures), {});
    }
}

void OverlayTextureRing::collectFinished(QOpenGLFunctions_4_3_Core* gl) {
    // The GPU finishes one context's work in order: stop at the first pass still running.
    while (!inFlight_.empty() && isComplete_(gl, inFlight_.front().fence)) {
        const Pass finished = inFlight_.front();
        inFlight_.pop_front();
        gl->glDeleteSync(finished.fence);
        std::lock_guard lock(completedLock_);
        completed_ = finished.texture;
    }
    deleteRetired(gl);
}

void OverlayTextureRing::ensureSize(QOpenGLFunctions_4_3_Core* gl, QSize size) {
    if (textures_[0] && size_ == size)
        return;
    for (GLuint& texture : textures_) {
        if (texture)
            retired_.push_back(texture);
        texture = RgbaTexture::make(gl, size);
    }
    size_ = size;
    writeIndex_ = 0;
}

GLuint OverlayTextureRing::takeSlot() {
    const int slot = writeIndex_;
    writeIndex_ = (slot + 1) % slotCount;
    return textures_[size_t(slot)];
}

void OverlayTextureRing::submit(QOpenGLFunctions_4_3_Core* gl, GLuint texture) {
    const GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush(); // the work reaches the GPU, so the fence can pass without anyone waiting
    inFlight_.push_back({texture, fence});
}

std::optional<GLuint> OverlayTextureRing::completed() const {
    std::lock_guard lock(completedLock_);
    return completed_;
}

// A texture of an earlier ring may still be the completed one, or still be written by a pass in
// flight: the old textures go once neither can hand them out any more.
void OverlayTextureRing::deleteRetired(QOpenGLFunctions_4_3_Core* gl) {
    if (retired_.empty() || !inFlight_.empty())
        return;
    const auto newest = completed();
    if (newest && !isCurrent(*newest))
        return;
    gl->glDeleteTextures(GLsizei(retired_.size()), retired_.data());
    retired_.clear();
}

bool OverlayTextureRing::isCurrent(GLuint texture) const {
    return std::find(textures_.begin(), textures_.end(), texture) != textures_.end();
}
