#pragma once

#include "platform/RawValueTable.h"

// The two tabs of the song editor: the song's MIDI settings and its choreography.
enum class SongDetailTab { midiPlayback, choreography };

template <> struct EnumRawValues<SongDetailTab> {
    static constexpr RawValueTable<SongDetailTab, 2> table{{{
        {SongDetailTab::midiPlayback, "MIDI"},
        {SongDetailTab::choreography, "Choreography"},
    }}};
};
