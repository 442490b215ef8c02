/*
 * Converts MidiEffectTriggerMode values to text and back through one table, so both directions
 * agree; reading yields an optional because a text may match no mode.
 */
#include "triggers/MidiEffectTriggerMode.h"

#include "platform/RawValueTable.h"

namespace {

constexpr RawValueTable<MidiEffectTriggerMode, 2> rawValues({{
    {MidiEffectTriggerMode::oneShot, "oneShot"},
    {MidiEffectTriggerMode::toggle, "toggle"},
}});

} // namespace

QString rawValue(MidiEffectTriggerMode mode) {
    return rawValues.rawValue(mode);
}

std::optional<MidiEffectTriggerMode> midiEffectTriggerModeFromRawValue(QStringView text) {
    return rawValues.fromRawValue(text);
}
