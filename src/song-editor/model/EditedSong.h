#pragma once

#include "sources/GeneratorType.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

struct Song;

// Who the edited song is and where its picture comes from, as the editor opened it. The MIDI
// settings and the choreography being edited are kept by parts of their own.
struct EditedSong {
    explicit EditedSong(const Song& song);

    QUuid songID;
    // The name the song is shown by, and the path of its file.
    QString songFilename;
    QString songFilePath;
    std::optional<GeneratorType> generatorType;
    std::optional<QString> customGeneratorKernelName;
    QUrl songURL;
    std::optional<QByteArray> songBookmarkData;
};
