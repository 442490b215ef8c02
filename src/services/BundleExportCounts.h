#pragma once

#include <QList>
#include <QString>

struct Song;

// What a bundle of the setlist will carry, as the export sheet shows it: the video songs, and
// the distinct custom generator kernels the songs use; and what it leaves out: the ISF shaders,
// counted by the songs that play one.
struct BundleExportCounts {
    qint64 videoCount = 0;
    qint64 shaderCount = 0;
    qint64 isfSongCount = 0;

    static BundleExportCounts of(const QList<Song>& songs);

    // The notice that the ISF shaders stay behind; empty when no song plays one.
    QString isfNotice() const;
};
