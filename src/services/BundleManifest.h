#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

// The table of contents a bundle carries as "manifest.json". All eight keys are written, and all
// eight must be present for a bundle to be read.
struct BundleManifest {
    qint64 bundleVersion = 1;
    QString appVersion;
    QDateTime createdAt;            // whole seconds, UTC
    bool includesOptimized = false; // the export's choice, even when no copy existed
    qint64 songCount = 0;           // songs of every kind
    qint64 videoCount = 0;          // video songs
    qint64 shaderCount = 0;         // distinct custom kernels named, found or not
    // The song's id (upper-case UUID text) to its video's path in the bundle, "videos/<name>".
    QMap<QString, QString> videoFileMap;

    // Pretty-printed with sorted keys; the date as "2024-05-01T20:15:00Z".
    QByteArray encode() const;
    // Throws DecodingError for anything but a complete manifest.
    static BundleManifest decode(const QByteArray& bytes);
};
