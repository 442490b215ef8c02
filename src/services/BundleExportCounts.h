#pragma once

#include <QList>

struct Song;

// What a bundle of the setlist will carry, as the export sheet shows it: the video songs, and
// the distinct custom generator kernels the songs use.
struct BundleExportCounts {
    qint64 videoCount = 0;
    qint64 shaderCount = 0;

    static BundleExportCounts of(const QList<Song>& songs);
};
