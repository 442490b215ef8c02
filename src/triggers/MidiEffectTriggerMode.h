#pragma once

#include <QString>

#include <optional>

// How a MIDI effect preset runs once fired.
enum class MidiEffectTriggerMode {
    oneShot, // runs for its duration and ends by itself
    toggle,  // holds until the next note of a mapping to the same preset releases it
};

QString rawValue(MidiEffectTriggerMode mode);
std::optional<MidiEffectTriggerMode> midiEffectTriggerModeFromRawValue(QStringView text);
