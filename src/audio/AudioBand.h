#pragma once

#include "platform/RawValueTable.h"

// The band of the live audio levels that an audio mapping follows.
enum class AudioBand { bass, mid, high, rms };

template <> struct EnumRawValues<AudioBand> {
    static constexpr RawValueTable<AudioBand, 4> table{{{
        {AudioBand::bass, "Bass"},
        {AudioBand::mid, "Mid"},
        {AudioBand::high, "High"},
        {AudioBand::rms, "RMS"},
    }}};
};
