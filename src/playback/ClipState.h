#pragma once

#include "platform/RawValueTable.h"

// A song's run-time state in the player; shown in its setlist row, never stored in a document.
enum class ClipState {
    idle,    // nothing prepared
    loading, // being armed: its video is loading
    armed,   // prepared on the standby deck, starts at once when triggered
    playing, // on the active deck
};

template <> struct EnumRawValues<ClipState> {
    static constexpr RawValueTable<ClipState, 4> table{{{
        {ClipState::idle, "idle"},
        {ClipState::loading, "loading"},
        {ClipState::armed, "armed"},
        {ClipState::playing, "playing"},
    }}};
};
