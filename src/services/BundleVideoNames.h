#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The names of the videos in a bundle's "videos" folder, handed out in setlist order. A video
// keeps its file name; a name an earlier video took gets "_" and eight hexadecimal digits of the
// SHA-256 of the video's path before its extension, and a counter after them should that be
// taken too. One file played by several songs is stored once, under one name.
class BundleVideoNames {
public:
    struct Choice {
        QString name;
        bool isNewFile = true; // false: an earlier song stored this file already
    };

    // `path` is the video's file-system path; it names the video and tells files apart.
    Choice nameFor(const QString& path);

private:
    QString freeName(const QString& path) const;

    QSet<QString> taken_;
    QHash<QString, QString> nameByPath_;
};
