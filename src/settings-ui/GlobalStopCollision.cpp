/*
 * Looks for a song whose trigger note equals the stop note, and answers false at once when no stop
 * note is set.
 */
#include "settings-ui/GlobalStopCollision.h"

#include "playback/Song.h"

#include <algorithm>

bool GlobalStopCollision::collides(const QList<Song>& songs, std::optional<int> globalStopNote) {
    return globalStopNote && std::any_of(songs.begin(), songs.end(), [&](const Song& song) {
               return song.note == *globalStopNote;
           });
}
