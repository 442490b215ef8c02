#pragma once

#include "platform/RawValueTable.h"

// How a MIDI effect preset runs once fired.
enum class MidiEffectTriggerMode {
    oneShot, // runs for its duration and ends by itself
    toggle,  // holds until the next note of a mapping to the same preset releases it
};

template <> struct EnumRawValues<MidiEffectTriggerMode> {
    static constexpr RawValueTable<MidiEffectTriggerMode, 2> table{{{
        {MidiEffectTriggerMode::oneShot, "oneShot"},
        {MidiEffectTriggerMode::toggle, "toggle"},
    }}};
};
