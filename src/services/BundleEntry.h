#pragma once

#include <QByteArray>
#include <QString>

// One entry of a bundle as the export writes it: a folder, a file streamed from the disk, or
// bytes made in memory (the project and the manifest).
struct BundleEntry {
    enum class Kind { folder, file, bytes };

    Kind kind = Kind::file;
    QString archivePath;       // "videos/clip.mp4"; a folder's ends in "/"
    QString sourcePath;        // a file's place on the disk
    QByteArray bytes;          // the content of a bytes entry
    bool isCompressed = false; // deflated (text) or stored (media, which does not shrink)
    bool isVideo = false;      // counts towards the progress of collecting the videos
    QString shownName;         // the name the progress card shows while it is written

    static BundleEntry folder(const QString& name) {
        return {Kind::folder, name + QLatin1Char('/'), {}, {}, false, false, name};
    }
    static BundleEntry text(const QString& name, const QByteArray& content) {
        return {Kind::bytes, name, {}, content, true, false, name};
    }
};
