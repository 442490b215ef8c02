#include "render/EffectUniformsBuilder.h"

#include "render/EffectManager.h"

namespace {

using EffectCatalogue::FieldStep;
using EffectCatalogue::Source;

float merged(const FieldStep& step, const VideoEffect& effect, const MidiEffectOverlay& midi,
             const MidiEffectOverlay& choreography) {
    switch (step.source) {
    case Source::onSwitch:
        return effect.isOn() || midi[step.slot] > 0 || choreography[step.slot] > 0 ? 1.0f : 0.0f;
    case Source::value:
        return effect.parameterValue(step.parameter);
    case Source::amount: {
        const float sum =
            choreography[step.slot] + (midi[step.slot] + effect.parameterValue(step.parameter));
        return sum > 1 ? 1.0f : sum;
    }
    case Source::impactIntensity:
        if (midi[step.slot] > 0)
            return midi[step.slot];
        if (choreography[step.slot] > 0)
            return choreography[step.slot];
        return effect.parameterValue(step.parameter);
    case Source::impactPhase:
        if (midi[step.switchSlot] > 0)
            return midi[step.slot];
        if (choreography[step.switchSlot] > 0)
            return choreography[step.slot];
        return effect.parameterValue(step.parameter);
    }
    return 0;
}

} // namespace

void EffectUniformsBuilder::buildUniforms(const EffectManager& manager, EffectUniforms& block) {
    const MidiEffectOverlay midi = manager.midiOverlay();
    const MidiEffectOverlay choreography = manager.choreographyOverlay();
    const auto& effects = manager.effects();
    for (const FieldStep& step : EffectCatalogue::fieldSteps)
        block[step.blockIndex] = merged(step, *effects[step.effect], midi, choreography);
}

void EffectUniformsBuilder::buildUniforms(const std::weak_ptr<EffectManager>& manager,
                                          EffectUniforms& block) {
    if (const std::shared_ptr<EffectManager> strong = manager.lock())
        buildUniforms(*strong, block);
}
