#pragma once

#include "platform/media/HevcEncoder.h"
#include "platform/media/OptimizedCopyStamp.h"

#include <QFileInfo>

#include <atomic>

// Encodes the source's optimised copy at `copyPath`, recording the source's size as the
// transcoder does; true when it is written.
inline bool makeStampedCopy(const QString& sourcePath, const QString& copyPath) {
    HevcEncoder::Settings settings;
    settings.preset = QStringLiteral("ultrafast");
    settings.metadata << qMakePair(OptimizedCopyStamp::sourceSizeKey,
                                   QByteArray::number(QFileInfo(sourcePath).size()));
    const std::atomic<bool> cancel{false};
    std::atomic<float> progress{0};
    return HevcEncoder::encode(sourcePath, copyPath, settings, cancel, progress).status ==
           HevcEncoder::Status::Completed;
}
