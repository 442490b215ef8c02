/*
 * Walks the setlist once to tally it, and words the count of ISF songs for the export sheet.
 * Videos and ISF shaders count once per song, kernels once per name.
 */
#include "services/BundleExportCounts.h"

#include "playback/Song.h"

#include <QSet>

BundleExportCounts BundleExportCounts::of(const QList<Song>& songs) {
    BundleExportCounts counts;
    QSet<QString> kernels;
    for (const Song& song : songs) {
        counts.videoCount += song.isGeneratorSong() ? 0 : 1;
        // Songs naming "glow", "glow" and "mist" give two shaders; the name alone decides, whether
        // or not the song is a generator song.
        if (song.customGeneratorKernelName)
            kernels.insert(*song.customGeneratorKernelName);
        counts.isfSongCount += song.isfShaderName ? 1 : 0;
    }
    counts.shaderCount = kernels.size();
    return counts;
}

QString BundleExportCounts::isfNotice() const {
    if (isfSongCount == 0)
        return {};
    return isfSongCount == 1 ? QStringLiteral("ISF shaders are not included: 1 song uses them")
                             : QStringLiteral("ISF shaders are not included: %1 songs use them")
                                   .arg(isfSongCount);
}
