/*
 * Moves three slots between free, acquired and pending. After tryAcquire() the caller either
 * commits the slot with a fence or releases it undrawn; a committed slot comes back through
 * finish(), called by a later tryAcquire() or by clear().
 */
#include "render/InFlightFrames.h"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

InFlightFrames::InFlightFrames()
    : isComplete_([](QOpenGLFunctions_4_3_Core* gl, GLsync fence) {
          // A failed wait counts as finished: a slot must never stay taken for good.
          return gl->glClientWaitSync(fence, 0, 0) != GL_TIMEOUT_EXPIRED;
      }) {}

std::optional<int> InFlightFrames::tryAcquire(QOpenGLFunctions_4_3_Core* gl) {
    // Every pending slot is polled, even when one is already free, so that finished frames are let
    // go early.
    for (Slot& slot : slots_)
        if (slot.state == State::pending && isComplete_(gl, slot.fence))
            finish(gl, slot);
    for (int index = 0; index < slotCount; ++index) {
        if (slots_[size_t(index)].state == State::free) {
            slots_[size_t(index)].state = State::acquired;
            return index;
        }
    }
    return std::nullopt;
}

// Only for an acquired slot: a fence or frame held by a pending one would not be dropped here.
void InFlightFrames::release(int slot) {
    slots_[size_t(slot)].state = State::free;
}

void InFlightFrames::commit(int slot, GLsync fence, TextureFrame frame) {
    Slot& committed = slots_[size_t(slot)];
    committed.state = State::pending;
    // The slot owns the fence from here on; finish() deletes it.
    committed.fence = fence;
    committed.frame = std::move(frame);
}

int InFlightFrames::pendingCount() const {
    return int(std::count_if(slots_.begin(), slots_.end(),
                             [](const Slot& slot) { return slot.state == State::pending; }));
}

void InFlightFrames::clear(QOpenGLFunctions_4_3_Core* gl) {
    for (Slot& slot : slots_)
        finish(gl, slot);
}

void InFlightFrames::finish(QOpenGLFunctions_4_3_Core* gl, Slot& slot) {
    if (slot.fence)
        gl->glDeleteSync(slot.fence);
    slot.fence = nullptr;
    slot.frame.reset();
    slot.state = State::free;
}
