#pragma once

#include "playback/Song.h"

#include <optional>

// A song that only has a trigger note and, maybe, a stop note: enough for the note rules.
inline Song songWithNotes(int note, std::optional<int> stopNote = std::nullopt) {
    Song song;
    song.note = note;
    song.stopNote = stopNote;
    return song;
}
