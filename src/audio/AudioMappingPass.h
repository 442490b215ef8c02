#pragma once

#include "audio/AudioBandLevels.h"
#include "audio/AudioMapping.h"

#include <QHash>
#include <QList>
#include <QString>

class EffectManager;

// Moves each mapped effect parameter toward its band level times the mapping's sensitivity
// (limited to 0…1), smoothed per pass: s = previous + (target − previous) × (1 − smoothing).
// The smoothed value is kept per parameter, shared by mappings of the same parameter, and
// written only when it differs from the parameter by more than 0.001; the whole pass is one
// batch for the effect manager. Main thread.
class AudioMappingPass {
public:
    static constexpr float writeThreshold = 0.001f;

    void apply(const AudioBandLevels& levels, const QList<AudioMapping>& mappings,
               EffectManager& effects);

    // The smoothed value last computed for a parameter, 0 before its first pass.
    float smoothedValue(const QString& parameterID) const {
        return smoothedValues_.value(parameterID, 0.0f);
    }
    void forget(const QString& parameterID) { smoothedValues_.remove(parameterID); }
    void forgetAll() { smoothedValues_.clear(); }

private:
    QHash<QString, float> smoothedValues_;
};
