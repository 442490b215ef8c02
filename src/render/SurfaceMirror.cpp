#include "render/SurfaceMirror.h"

#include "platform/GpuGarbage.h"
#include "render/RgbaTexture.h"

#include <QOpenGLFunctions_4_3_Core>

#include <utility>

namespace {

// Copies a second at most: the pace of a preview.
constexpr double copyInterval = 1.0 / 30;
// Copies alive at once: the latest and the two a reader keeps (the one it shows and the one
// before, which its GPU may still read); the third is written again once the reader took the
// latest.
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

// Whether the writer was refused a copy, and whom to tell once a reader lets go of one. A lock of
// its own: a copy is also let go of under the mirror's, when copy() replaces the latest.
struct SurfaceMirror::Refusal {
    std::mutex mutex;
    std::function<void()> listener;
    bool isWaiting = false;
};

// A copy as handed out in frames: its slot is not written again while any of them lives. The last
// to go frees the slot, then wakes a writer that was refused.
struct SurfaceMirror::Lease {
    Lease(std::shared_ptr<Slot> slot, std::shared_ptr<Refusal> refusal)
        : slot(std::move(slot)), refusal(std::move(refusal)) {}
    ~Lease() {
        slot.reset();
        std::lock_guard lock(refusal->mutex);
        if (std::exchange(refusal->isWaiting, false) && refusal->listener)
            refusal->listener();
    }

    std::shared_ptr<Slot> slot;
    std::shared_ptr<Refusal> refusal;
};

SurfaceMirror::SurfaceMirror() : refusal_(std::make_shared<Refusal>()) {}

SurfaceMirror::~SurfaceMirror() = default;

void SurfaceMirror::setWantedSize(QSize size) {
    std::lock_guard lock(mutex_);
    wantedSize_ = size;
}

void SurfaceMirror::setPictureListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void SurfaceMirror::setWriterListener(std::function<void()> listener) {
    std::lock_guard lock(refusal_->mutex);
    refusal_->listener = std::move(listener);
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
    const std::shared_ptr<Slot> slot = freeSlot();
    if (!slot)
        return false; // the reader keeps the picture it has until it lets go of one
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
    frame.hold = std::make_shared<Lease>(slot, refusal_);
    std::lock_guard lock(mutex_);
    latest_ = std::move(frame);
    ++copyCount_;
    if (listener_)
        listener_();
    return true;
}

// The refusal is noted under the refusal's lock, where a lease that goes takes it after freeing
// its slot: a slot freed after the look here wakes the writer.
std::shared_ptr<SurfaceMirror::Slot> SurfaceMirror::freeSlot() {
    std::lock_guard lock(refusal_->mutex);
    refusal_->isWaiting = false;
    for (const auto& candidate : slots_)
        if (candidate.use_count() == 1) // no lease holds it
            return candidate;
    if (slots_.size() < slotCount)
        return slots_.emplace_back(std::make_shared<Slot>());
    refusal_->isWaiting = true;
    return nullptr;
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
