#pragma once

#include "playback/ProjectFile.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

// What an export packs, gathered on the main thread and handed to the worker as plain values.
struct BundleExportRequest {
    // The setlist as it is exported: the playing song carries the live effects, every URL is
    // the song's own.
    ProjectFile project;
    // The file to read for each video song, where it differs from the song's own URL (the
    // place its bookmark resolved to).
    QHash<QUuid, QString> videoSources;
    bool includeOptimized = false;
    // The optimised copy of each video song that has one, when they are included.
    QHash<QUuid, QString> optimizedCopies;
    QString generatorsFolder;
    QString appVersion;
    QDateTime createdAt;
};
