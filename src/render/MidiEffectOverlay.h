#pragma once

#include "render/EffectCatalogue.h"

#include <array>
#include <cstddef>

// Requests that an engine lays over the effects without touching their own values: the MIDI
// effect engine keeps one, the choreography engine another (both held by the effect manager).
// Each frame the uniform block merges them with the effects' values:
//  - an on request switches its effect on when it is greater than 0 (0, negative values and NaN
//    switch nothing on);
//  - an amount is added to the effect's own value (the sum is capped at 1, with no lower bound);
//  - an impact intensity replaces the effect's own when it is greater than 0, and an impact phase
//    replaces it when the same overlay's on request for that effect is greater than 0. The scale
//    of an impact effect always comes from the effect.
// An effect has amounts only where its catalogue row marks fields as such; the particle and
// camera overlays have no slots. A plain value of floats, one slot per block field that the engines
// drive, named like that field (EffectCatalogue::overlaySlot("zoomAmount")); all zero requests
// nothing.
struct MidiEffectOverlay {
    static constexpr std::size_t fieldCount = EffectCatalogue::overlaySlotCount;

    std::array<float, fieldCount> slots{};

    float& operator[](std::size_t slot) { return slots[slot]; }
    float operator[](std::size_t slot) const { return slots[slot]; }

    // The all-zero record that both overlays of a new effect manager hold; writers assign it to
    // clear their overlay.
    static const MidiEffectOverlay& zero();

    bool operator==(const MidiEffectOverlay&) const = default;
};

static_assert(sizeof(MidiEffectOverlay) == MidiEffectOverlay::fieldCount * sizeof(float));
