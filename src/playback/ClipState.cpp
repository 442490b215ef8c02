/*
 * Converts a ClipState to its text and back through one local table, whose rows and size of 4 must
 * match the enum.
 */
#include "playback/ClipState.h"

#include "platform/RawValueTable.h"

namespace {

constexpr RawValueTable<ClipState, 4> rawValues({{
    {ClipState::idle, "idle"},
    {ClipState::loading, "loading"},
    {ClipState::armed, "armed"},
    {ClipState::playing, "playing"},
}});

} // namespace

QString rawValue(ClipState state) {
    return rawValues.rawValue(state);
}

std::optional<ClipState> clipStateFromRawValue(QStringView text) {
    return rawValues.fromRawValue(text);
}
