#pragma once

#include "triggers/MidiEffectPreset.h"

#include <functional>

// A two-way binding of one MIDI effect preset: get() reads the preset as it is now, set() hands
// over the whole changed preset. The preset editors keep no copy of their own: every change is
// written through set() the moment it is made.
struct PresetBinding {
    std::function<MidiEffectPreset()> get;
    std::function<void(const MidiEffectPreset&)> set;
};
