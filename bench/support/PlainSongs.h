#pragma once

#include "playback/Song.h"

#include <QDir>
#include <QFile>
#include <QList>

// `count` video songs as a hostile or a very large file holds them: an id, a note, a name and a
// file, nothing more. Song i plays "clip <i>.mp4" in `folder`, named by its absolute path, or
// relative to `folder`'s parent when `isRelative` (as a bundle's project names its videos). The
// files of the first `filesMade` songs are made (a few bytes each); the others are missing.
inline QList<Song> plainVideoSongs(int count, const QDir& folder, int filesMade,
                                   bool isRelative = false) {
    folder.mkpath(QStringLiteral("."));
    QList<Song> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("clip %1.mp4").arg(i);
        if (i < filesMade) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write("video");
        }
        Song song;
        song.note = i % 64;
        song.name = QStringLiteral("Song %1").arg(i);
        song.url = isRelative ? QUrl(folder.dirName() + QLatin1Char('/') + name)
                              : QUrl::fromLocalFile(folder.filePath(name));
        songs.append(song);
    }
    return songs;
}
