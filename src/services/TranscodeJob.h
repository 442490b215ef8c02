#pragma once

#include <QString>
#include <QUuid>

// One video file to copy for live playback, and the song it belongs to (handed back with the
// result).
struct TranscodeJob {
    QString sourcePath;
    QUuid songID;
};
