#pragma once

#include <QList>

#include <optional>

struct Song;

// Whether the global stop note is also a song's trigger note (then the stop wins). Only the
// songs' trigger notes count, not their stop notes.
class GlobalStopCollision {
public:
    static bool collides(const QList<Song>& songs, std::optional<int> globalStopNote);
};
