#pragma once

#include "platform/RawValueTable.h"

// Whether a mapped note's velocity scales the effect it fires.
enum class MidiEffectVelocityMode {
    fixed,   // full level whatever the velocity
    dynamic, // level scaled by velocity / 127
};

template <> struct EnumRawValues<MidiEffectVelocityMode> {
    static constexpr RawValueTable<MidiEffectVelocityMode, 2> table{{{
        {MidiEffectVelocityMode::fixed, "fixed"},
        {MidiEffectVelocityMode::dynamic, "dynamic"},
    }}};
};
