#pragma once

#include "render/MidiEffectOverlay.h"

#include <mutex>

// An overlay record that the main thread replaces as a whole and render threads read once per
// frame. A reader always gets one complete record, never fields of two: the lock is held only
// for the copy of the 57 floats.
class AtomicEffectOverlay {
public:
    MidiEffectOverlay load() const;
    void store(const MidiEffectOverlay& overlay);

private:
    mutable std::mutex mutex_;
    MidiEffectOverlay overlay_;
};
