#pragma once

#include "render/EffectUniforms.h"

#include <memory>

class EffectManager;

// Fills the effect fields of the uniform block from the effect manager, once per drawn frame on
// the render thread, field by field as the effect catalogue lays them out. Each effect's own
// values are merged with the MIDI overlay (M) and the choreography overlay (C):
//  - on flag: 1 when the effect is on or either overlay's on request is greater than 0;
//  - the amounts that overlays add to: C + (M + the effect's value), capped at 1 from above
//    only;
//  - impact intensity: M's when greater than 0, else C's when greater than 0, else the effect's;
//  - impact phase: M's when M's on request is greater than 0, else C's when C's on request is,
//    else the effect's;
//  - every other field (impact scales included) is the effect's own value.
// Reads every value once, without a lock, and allocates nothing.
class EffectUniformsBuilder {
public:
    // Rewrites every effect field; the frame fields and the pad floats are left as they are.
    static void buildUniforms(const EffectManager& manager, EffectUniforms& block);
    // The same through a renderer's weak reference: when the manager is gone the block keeps
    // its previous values (the defaults, for a new block).
    static void buildUniforms(const std::weak_ptr<EffectManager>& manager, EffectUniforms& block);
};
