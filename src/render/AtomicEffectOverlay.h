#pragma once

#include "render/MidiEffectOverlay.h"

#include <array>
#include <atomic>

// An overlay record that the main thread assigns and render threads read without a lock. Each
// field is its own atomic, so a reader never sees a torn float; a read that overlaps an
// assignment may combine fields of the old and the new record.
class AtomicEffectOverlay {
public:
    MidiEffectOverlay load() const;
    void store(const MidiEffectOverlay& overlay);

private:
    std::array<std::atomic<float>, MidiEffectOverlay::fieldCount> fields_{};
};
