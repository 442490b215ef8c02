/*
 * Runs one smoothing step for each mapping and writes the results to the effect parameters. Levels
 * become a limited target, the target is blended with the value remembered for that parameter, and
 * the blend goes to the parameter's binding. The remembered values carry over between calls, so
 * the speed of the movement depends on how often apply runs.
 */
#include "audio/AudioMappingPass.h"

#include "render/EffectManager.h"

#include <algorithm>
#include <cmath>

namespace {

float bandLevel(const AudioBandLevels& levels, AudioBand band) {
    switch (band) {
    case AudioBand::bass:
        return levels.bass;
    case AudioBand::mid:
        return levels.mid;
    case AudioBand::high:
        return levels.high;
    case AudioBand::rms:
        return levels.rms;
    }
    return 0;
}

// The band level times the sensitivity, limited to 0…1; a negative or undefined product is 0.
float mappingTarget(const AudioBandLevels& levels, const AudioMapping& mapping) {
    const float target = bandLevel(levels, mapping.band) * mapping.sensitivity;
    // The test is written so that NaN fails it too; a NaN let through would stay in the remembered
    // value and spoil each later pass.
    return target >= 0 ? std::min(target, 1.0f) : 0.0f;
}

} // namespace

void AudioMappingPass::apply(const AudioBandLevels& levels, const QList<AudioMapping>& mappings,
                             EffectManager& effects) {
    if (mappings.isEmpty())
        return;
    // Has to be paired with the call after the loop; the empty-list return comes before it so that
    // no batch is left open.
    effects.setIsBatchUpdating(true);
    for (const AudioMapping& mapping : mappings) {
        // Starts from the remembered value, not the parameter's current one, so a first pass
        // starts from 0 wherever the parameter stands.
        const float previous = smoothedValue(mapping.parameterID);
        // With a target of 0.5 and smoothing 0.2, the value goes from 0 to 0.4, then to 0.48.
        const float smoothed =
            previous + (mappingTarget(levels, mapping) - previous) * (1 - mapping.smoothing);
        // Stored even when nothing is written below, so steps too small to write add up until they
        // pass the threshold.
        smoothedValues_.insert(mapping.parameterID, smoothed);
        const auto binding = effects.parameterCache().constFind(mapping.parameterID);
        // A parameter without a binding in the cache is skipped.
        if (binding != effects.parameterCache().cend() &&
            std::abs(binding->get() - smoothed) > writeThreshold)
            binding->set(smoothed);
    }
    effects.setIsBatchUpdating(false);
}
