#include "render/AtomicEffectOverlay.h"

#include <bit>

using OverlayFields = std::array<float, MidiEffectOverlay::fieldCount>;

MidiEffectOverlay AtomicEffectOverlay::load() const {
    OverlayFields values;
    for (std::size_t index = 0; index < values.size(); ++index)
        values[index] = fields_[index].load(std::memory_order_relaxed);
    return std::bit_cast<MidiEffectOverlay>(values);
}

void AtomicEffectOverlay::store(const MidiEffectOverlay& overlay) {
    const auto values = std::bit_cast<OverlayFields>(overlay);
    for (std::size_t index = 0; index < values.size(); ++index)
        fields_[index].store(values[index], std::memory_order_relaxed);
}
