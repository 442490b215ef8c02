#pragma once

#include "platform/RawValueTable.h"

// How the song editor's ruler and grid count: in seconds or in beats of the song's tempo.
enum class GridMode { time, beats };

template <> struct EnumRawValues<GridMode> {
    static constexpr RawValueTable<GridMode, 2> table{{{
        {GridMode::time, "Time"},
        {GridMode::beats, "Beats"},
    }}};
};
