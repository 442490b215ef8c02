#pragma once

#include "triggers/MidiEffectLayer.h"

#include <QString>

class EffectManager;

// The strengths an effect layer gives its effect's parameters, from 0 to 1. A parameter the
// layer holds no value for counts as full strength; values under other keys stay untouched.
class LayerValues {
public:
    static constexpr float fullStrength = 1.0f;

    static float value(const MidiEffectLayer& layer, const QString& parameterID);
    // The layer with the one parameter's value set (added when missing).
    static MidiEffectLayer withValue(MidiEffectLayer layer, const QString& parameterID,
                                     float value);
    // A new layer of the effect with every parameter at full strength; without values for an
    // effect the manager does not know.
    static MidiEffectLayer newLayer(const QString& effectID, const EffectManager& effects);
};
