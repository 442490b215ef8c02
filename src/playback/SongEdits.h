#pragma once

#include "triggers/Choreography.h"

#include <QString>

#include <optional>

// What the song editor writes back into a song when it saves: the choreography and the song's
// MIDI settings.
struct SongEdits {
    Choreography choreography;
    QString name;
    int note = 0;
    std::optional<int> stopNote;
    bool isLooping = false;
};
