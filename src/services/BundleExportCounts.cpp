#include "services/BundleExportCounts.h"

#include "playback/Song.h"

#include <QSet>

BundleExportCounts BundleExportCounts::of(const QList<Song>& songs) {
    BundleExportCounts counts;
    QSet<QString> kernels;
    for (const Song& song : songs) {
        counts.videoCount += song.isGeneratorSong() ? 0 : 1;
        if (song.customGeneratorKernelName)
            kernels.insert(*song.customGeneratorKernelName);
    }
    counts.shaderCount = kernels.size();
    return counts;
}
