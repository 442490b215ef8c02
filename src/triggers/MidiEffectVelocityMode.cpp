/*
 * Converts MidiEffectVelocityMode values to text and back through one table, so both directions
 * agree; a text that matches neither entry has no mode to return.
 */
#include "triggers/MidiEffectVelocityMode.h"

#include "platform/RawValueTable.h"

namespace {

constexpr RawValueTable<MidiEffectVelocityMode, 2> rawValues({{
    {MidiEffectVelocityMode::fixed, "fixed"},
    {MidiEffectVelocityMode::dynamic, "dynamic"},
}});

} // namespace

QString rawValue(MidiEffectVelocityMode mode) {
    return rawValues.rawValue(mode);
}

std::optional<MidiEffectVelocityMode> midiEffectVelocityModeFromRawValue(QStringView text) {
    return rawValues.fromRawValue(text);
}
