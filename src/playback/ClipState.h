#pragma once

#include <QString>

#include <optional>

// A song's run-time state in the player; shown in its setlist row, never stored in a document.
enum class ClipState {
    idle,    // nothing prepared
    loading, // being armed: its video is loading
    armed,   // prepared on the standby deck, starts at once when triggered
    playing, // on the active deck
};

QString rawValue(ClipState state);
std::optional<ClipState> clipStateFromRawValue(QStringView text);
