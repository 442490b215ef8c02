#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The video files the setlist takes: local regular files of a video type, the same the open
// panel offers. Anything else that reaches the setlist from outside (a drop) is left out.
namespace VideoFiles {

// The open panel's filter: every video type the system knows.
QStringList nameFilters();
// A local regular file (links followed) whose name is of a video type.
bool isVideoFile(const QUrl& url);

struct Sorted {
    QList<QUrl> videos;  // in file-name order
    QList<QUrl> skipped; // in the order given
};
// The video files among the URLs, ordered by file name compared as plain text (by character
// code, so capitals first), and the URLs left out.
Sorted sortDropped(const QList<QUrl>& urls);

} // namespace VideoFiles
