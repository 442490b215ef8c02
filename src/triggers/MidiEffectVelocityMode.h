#pragma once

#include <QString>

#include <optional>

// Whether a mapped note's velocity scales the effect it fires.
enum class MidiEffectVelocityMode {
    fixed,   // full level whatever the velocity
    dynamic, // level scaled by velocity / 127
};

QString rawValue(MidiEffectVelocityMode mode);
std::optional<MidiEffectVelocityMode> midiEffectVelocityModeFromRawValue(QStringView text);
