#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>

// Re-encodes one video file as HEVC (libx265) in a QuickTime movie whose video track is tagged
// "hvc1", the form that decodes smoothly on stage. The picture keeps its size, frame rate,
// colour description and display rotation; the sound track is copied as it is. It blocks, so it
// runs on a worker thread; another thread may ask it to stop through `cancel`.
class HevcEncoder {
public:
    struct Settings {
        // Constant quality: lower is better and bigger. 20 is visually lossless for stage use.
        int crf = 20;
        QString preset = QStringLiteral("medium");
        // Tags written into the movie's own metadata, key and value.
        QList<QPair<QByteArray, QByteArray>> metadata;
    };

    enum class Status { Completed, Failed, Cancelled };
    struct Outcome {
        Status status = Status::Failed;
        QString errorText; // why it failed, for the performer
    };

    // Whether this FFmpeg build has the libx265 encoder.
    static bool isAvailable();

    // Writes the copy of `sourcePath` to `destinationPath`, which must not exist yet. `progress`
    // follows the encoded part of the source, 0 to 1. On failure or cancel the destination may
    // hold a partial file: the caller removes it.
    static Outcome encode(const QString& sourcePath, const QString& destinationPath,
                          const Settings& settings, const std::atomic<bool>& cancel,
                          std::atomic<float>& progress);
};
