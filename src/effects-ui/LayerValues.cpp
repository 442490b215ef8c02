/*
 * Reads and sets parameter strengths in a layer; withValue works on a copy and leaves the caller's
 * layer as it was.
 */
#include "effects-ui/LayerValues.h"

#include "render/EffectManager.h"

float LayerValues::value(const MidiEffectLayer& layer, const QString& parameterID) {
    return layer.parameterValues.value(parameterID, fullStrength);
}

MidiEffectLayer LayerValues::withValue(MidiEffectLayer layer, const QString& parameterID,
                                       float value) {
    layer.parameterValues.insert(parameterID, value);
    return layer;
}

MidiEffectLayer LayerValues::newLayer(const QString& effectID, const EffectManager& effects) {
    MidiEffectLayer layer;
    layer.effectID = effectID;
    // For an unknown effect the layer keeps the ID and no values, and value() still answers full
    // strength for any parameter.
    if (const auto effect = effects.effectWithID(effectID))
        for (const EffectParameter& parameter : effect->parameters())
            layer.parameterValues.insert(parameter.id, fullStrength);
    return layer;
}
