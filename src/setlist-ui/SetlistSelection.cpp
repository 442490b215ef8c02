/*
 * Keeps the selected ids as an unordered set, announces every replacement, even by an equal set,
 * and takes order from the song list.
 */
#include "setlist-ui/SetlistSelection.h"

#include "playback/Song.h"

void SetlistSelection::setIDs(const QSet<QUuid>& songIDs) {
    ids_ = songIDs;
    Q_EMIT idsChanged();
}

QList<QUuid> SetlistSelection::inOrderOf(const QList<Song>& songs) const {
    QList<QUuid> ordered;
    for (const Song& song : songs)
        if (ids_.contains(song.id))
            ordered.append(song.id);
    return ordered;
}
