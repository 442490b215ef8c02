#pragma once

#include "render/EffectCatalogue.h"

#include <cstddef>
#include <string_view>

// The fields of the uniform block and the slots of an overlay record by name, for tests that
// set or read one of them: `block[field("zoomAmount")]`, `overlay[slot("zoomAmount")]`. A name
// that the catalogue does not know fails to compile.

consteval std::size_t field(std::string_view name) {
    const std::size_t index = EffectCatalogue::blockIndex(name);
    if (index >= EffectCatalogue::blockFloatCount)
        throw "no block field of that name";
    return index;
}

consteval std::size_t slot(std::string_view name) {
    const std::size_t index = EffectCatalogue::overlaySlot(name);
    if (index >= EffectCatalogue::overlaySlotCount)
        throw "no overlay slot of that name";
    return index;
}
