/*
 * Turns the catalogue's compile-time step table into plain assignments. buildUniforms() takes both
 * overlays from the manager, buildSteps() expands to one assignment per step, and merged() picks
 * the rule for a step from its source. The block is written in place, so a float that no step
 * names keeps its value.
 */
#include "render/EffectUniformsBuilder.h"

#include "render/EffectManager.h"

#include <utility>

namespace {

using EffectCatalogue::FieldStep;
using EffectCatalogue::Source;

// One field's value. The step is known when compiling, so each field of the block becomes a
// few straight-line loads, as if written out by hand.
template <FieldStep step>
float merged(const VideoEffect& effect, const MidiEffectOverlay& midi,
             const MidiEffectOverlay& choreography) {
    if constexpr (step.source == Source::onSwitch) {
        return effect.isOn() || midi[step.slot] > 0 || choreography[step.slot] > 0 ? 1.0f : 0.0f;
    } else if constexpr (step.source == Source::value) {
        return effect.parameterValue(step.parameter);
    } else if constexpr (step.source == Source::amount) {
        // With an effect value of 0.7, a MIDI amount of 0.5 and no choreography the sum 1.2
        // becomes 1; with a MIDI amount of -0.9 it stays at -0.2.
        const float sum =
            choreography[step.slot] + (midi[step.slot] + effect.parameterValue(step.parameter));
        return sum > 1 ? 1.0f : sum;
    } else if constexpr (step.source == Source::impactIntensity) {
        if (midi[step.slot] > 0)
            return midi[step.slot];
        if (choreography[step.slot] > 0)
            return choreography[step.slot];
        return effect.parameterValue(step.parameter);
    } else {
        // A source without a branch of its own stops the build here instead of being merged as a
        // phase.
        static_assert(step.source == Source::impactPhase);
        // The on request is tested, not the phase, so that a phase of 0, the start of a hit, still
        // replaces the effect's own.
        if (midi[step.switchSlot] > 0)
            return midi[step.slot];
        if (choreography[step.switchSlot] > 0)
            return choreography[step.slot];
        return effect.parameterValue(step.parameter);
    }
}

template <std::size_t... steps>
void buildSteps(const std::vector<std::shared_ptr<VideoEffect>>& effects,
                const MidiEffectOverlay& midi, const MidiEffectOverlay& choreography,
                EffectUniforms& block, std::index_sequence<steps...>) {
    using EffectCatalogue::fieldSteps;
    ((block[fieldSteps[steps].blockIndex] =
          merged<fieldSteps[steps]>(*effects[fieldSteps[steps].effect], midi, choreography)),
     ...);
}

} // namespace

void EffectUniformsBuilder::buildUniforms(const EffectManager& manager, EffectUniforms& block) {
    // Both overlays are taken once, before the first step, so the fields of one hit are merged
    // from the same two records.
    const MidiEffectOverlay midi = manager.midiOverlay();
    const MidiEffectOverlay choreography = manager.choreographyOverlay();
    buildSteps(manager.effects(), midi, choreography, block,
               std::make_index_sequence<EffectCatalogue::fieldSteps.size()>());
}

void EffectUniformsBuilder::buildUniforms(const std::weak_ptr<EffectManager>& manager,
                                          EffectUniforms& block) {
    // The strong reference keeps the manager alive until the block is filled.
    if (const std::shared_ptr<EffectManager> strong = manager.lock())
        buildUniforms(*strong, block);
}
