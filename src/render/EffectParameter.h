#pragma once

#include "render/ParameterBinding.h"

#include <QString>

// One parameter of one effect, as editors and automation see it.
struct EffectParameter {
    // The parameter ID, e.g. "colorwash.saturation": the key under which the effect manager's
    // parameter cache, saved effect states, choreography curves, MIDI effect layers and audio
    // mappings name the parameter. Compared exactly, case included.
    QString id;
    // The label shown beside the parameter's slider, e.g. "Saturation".
    QString name;
    // Reads and assigns the live value on the effect.
    ParameterBinding value;
};
