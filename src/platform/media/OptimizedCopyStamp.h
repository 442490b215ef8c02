#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An optimised copy records the size of the file it was made from in its own metadata, so that
// a source replaced under the same path is noticed and its old copy no longer used.
namespace OptimizedCopyStamp {

// The metadata key the copy's encoder writes.
inline const QByteArray sourceSizeKey = QByteArrayLiteral("com.corvanel.source-size");

// The source size recorded in the QuickTime movie at `copyPath`; none when the file cannot be
// read as such a movie or records none. Reads the movie's header only.
std::optional<qint64> recordedSourceSize(const QString& copyPath);

} // namespace OptimizedCopyStamp
