#include "render/SurfaceMirror.h"

#include "platform/GpuGarbage.h"
#include "render/RgbaTexture.h"

#include <QOpenGLFunctions_4_3_Core>

namespace {

// Copies a second at most: the pace of a preview.
constexpr double copyInterval = 1.0 / 30;
// Copies alive at once: the latest, one a reader may still draw, and one to write.
constexpr size_t slotCount = 3;

} // namespace

// One texture of the ring with the writer's framebuffer over it. The texture goes with the last
// frame that holds it; the framebuffer belongs to the writer's context and goes in release().
struct SurfaceMirror::Slot {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    QSize size;
    GLsync written = nullptr;

    ~Slot() {
        if (texture)
            GpuGarbage::deleteLater({texture}, {});
        if (written)
            GpuGarbage::deleteSyncsLater({written});
    }
};

SurfaceMirror::~SurfaceMirror() = default;

void SurfaceMirror::setWantedSize(QSize size) {
    std::lock_guard lock(mutex_);
    wantedSize_ = size;
}

void SurfaceMirror::setPictureListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

std::optional<TextureFrame> SurfaceMirror::picture(quint64* number) const {
    std::lock_guard lock(mutex_);
    if (number)
        *number = copyCount_;
    return latest_;
}

bool SurfaceMirror::isWanted() const {
    std::lock_guard lock(mutex_);
    return !wantedSize_.isEmpty();
}

bool SurfaceMirror::isCopyDue(double time) const {
    return isWanted() && (lastCopyTime_ < 0 || time - lastCopyTime_ >= copyInterval * 0.9);
}

bool SurfaceMirror::copy(QOpenGLFunctions_4_3_Core* gl, GLuint source, QSize sourceSize,
                         double time) {
    QSize size;
    {
        std::lock_guard lock(mutex_);
        size = wantedSize_;
    }
    if (size.isEmpty() || sourceSize.isEmpty())
        return false;
    std::shared_ptr<Slot> slot;
    for (const auto& candidate : slots_)
        if (candidate.use_count() == 1) { // neither the latest nor held by a reader
            slot = candidate;
            break;
        }
    if (!slot) {
        if (slots_.size() >= slotCount)
            return false; // every copy is still in use: the reader keeps the one it has
        slot = slots_.emplace_back(std::make_shared<Slot>());
    }
    if (slot->size != size || !slot->texture) {
        if (slot->texture)
            gl->glDeleteTextures(1, &slot->texture);
        slot->texture = RgbaTexture::make(gl, size);
        slot->size = size;
        if (!slot->framebuffer)
            gl->glGenFramebuffers(1, &slot->framebuffer);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, slot->framebuffer);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   slot->texture, 0);
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slot->framebuffer);
    gl->glBlitFramebuffer(0, 0, sourceSize.width(), sourceSize.height(), 0, 0, size.width(),
                          size.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, source);
    if (slot->written)
        gl->glDeleteSync(slot->written);
    slot->written = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush(); // the fence reaches the GPU, so the reader's context can wait for it
    lastCopyTime_ = time;

    TextureFrame frame;
    frame.texture = slot->texture;
    frame.size = QSizeF(size);
    frame.ready = slot->written;
    frame.hold = slot;
    std::lock_guard lock(mutex_);
    latest_ = std::move(frame);
    ++copyCount_;
    if (listener_)
        listener_();
    return true;
}

void SurfaceMirror::release(QOpenGLFunctions_4_3_Core* gl) {
    for (const auto& slot : slots_)
        if (slot->framebuffer) {
            gl->glDeleteFramebuffers(1, &slot->framebuffer);
            slot->framebuffer = 0;
        }
    slots_.clear();
    lastCopyTime_ = -1;
    // A reader shows no picture of this writer's any more (a new writer starts afresh).
    std::lock_guard lock(mutex_);
    latest_.reset();
}
