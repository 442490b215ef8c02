#include "setlist-ui/SetlistSearch.h"

#include "playback/Song.h"

namespace SetlistSearch {

QString query(const QString& searchText) {
    return searchText.trimmed().toLower();
}

bool isEmpty(const QString& searchText) {
    return searchText.trimmed().isEmpty();
}

// The source's name is what the Source column shows: a generator's name, a custom or ISF
// song's own name (else its kernel or shader), a video's file name.
bool matches(const Song& song, const QString& searchText) {
    const QString wanted = query(searchText);
    return wanted.isEmpty() || QString::number(song.note).contains(wanted) ||
           song.displayName().toLower().contains(wanted) || song.name.toLower().contains(wanted);
}

} // namespace SetlistSearch
