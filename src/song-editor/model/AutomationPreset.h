#pragma once

#include "platform/RawValueTable.h"
#include "triggers/Keyframe.h"

#include <QList>

// Ready-made shapes that replace the keyframes of every curve of an event at once. The raw
// value is the name the inspector shows.
enum class AutomationPreset { rampUp, rampDown, pulse, flat };

template <> struct EnumRawValues<AutomationPreset> {
    static constexpr RawValueTable<AutomationPreset, 4> table{{{
        {AutomationPreset::rampUp, "Ramp Up"},
        {AutomationPreset::rampDown, "Ramp Down"},
        {AutomationPreset::pulse, "Pulse"},
        {AutomationPreset::flat, "Flat 100%"},
    }}};
};

// The keyframes of the shape, in ascending position.
QList<Keyframe> automationPresetKeyframes(AutomationPreset preset);
