#pragma once

#include "triggers/MidiEffectPreset.h"

#include <QList>

// The thirteen presets a first start offers, in the order the editor shows them: "Subdrop",
// "Flash", "Glitch Burst", then one for each impact effect from "Shockwave" to "Smear". All are
// one-shots with attack 0 and sustain 1. Every call makes new presets with new preset and layer
// IDs.
QList<MidiEffectPreset> makeBuiltInMidiEffectPresets();
