/*
 * Copies a bundle file to the first song whose file name it fits and whose copy is missing, under
 * the name this machine's path gives.
 */
#include "services/BundleCopyInstaller.h"

#include "playback/OptimizedCopies.h"

#include <QDir>
#include <QFileInfo>

void BundleCopyInstaller::install(const QString& bundleCopiesFolder, const QList<Song>& songs,
                                  const QString& copiesFolder) {
    const QFileInfoList files =
        QDir(bundleCopiesFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (file.isSymLink())
            continue;
        for (const Song& song : songs) {
            if (song.isGeneratorSong() || !song.url.isLocalFile())
                continue;
            const QString target =
                QDir(copiesFolder).filePath(OptimizedCopies::copyName(song.url.toLocalFile()));
            // An existing target moves the search on to the next song, so two songs with equal
            // file names in different folders can each get a copy from different bundle files.
            if (QFileInfo::exists(target) ||
                !OptimizedCopies::isCopyNameFor(file.fileName(), song.url.toLocalFile()))
                continue;
            // A copy that cannot be written is left out: the song plays its own file.
            QFile::copy(file.filePath(), target);
            break;
        }
    }
}
