#pragma once

#include "playback/Song.h"

#include <QList>
#include <QString>

// Puts the optimised copies a bundle carries where this machine's transcoder looks for the
// copies of the unpacked videos. A copy belongs to a song when its name is exactly the form of a
// copy of a video with the song's file name (the hash in it names the path on the machine that
// made it, so only the name before it is compared). A copy this machine already has is never
// replaced; a bundle file that belongs to no song stays where it is.
namespace BundleCopyInstaller {

void install(const QString& bundleCopiesFolder, const QList<Song>& songs,
             const QString& copiesFolder);

} // namespace BundleCopyInstaller
