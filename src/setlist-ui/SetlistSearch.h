#pragma once

#include <QString>

struct Song;

// The setlist's search: a song shows when its note, its source's name or its own name holds the
// query, compared in lower case.
namespace SetlistSearch {

// The query as compared: trimmed of white space and line breaks, in lower case.
QString query(const QString& searchText);
// Nothing to search for: every song shows, and the setlist may be reordered.
bool isEmpty(const QString& searchText);
bool matches(const Song& song, const QString& searchText);

} // namespace SetlistSearch
