/*
 * Guards one overlay record with a mutex and copies it whole both ways.
 */
#include "render/AtomicEffectOverlay.h"

MidiEffectOverlay AtomicEffectOverlay::load() const {
    std::lock_guard lock(mutex_);
    return overlay_;
}

void AtomicEffectOverlay::store(const MidiEffectOverlay& overlay) {
    std::lock_guard lock(mutex_);
    overlay_ = overlay;
}
