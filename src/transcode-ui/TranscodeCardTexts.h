#pragma once

#include <QString>

#include <optional>

// The texts of the transcode progress card, from the transcoder's published state.
namespace TranscodeCardTexts {

// "Optimizing: " and the file's name, or "Optimizing…" while no file is named.
QString title(const std::optional<QString>& currentFilename);
// "<running job>/<all jobs>", shown only when the queue holds two jobs or more.
std::optional<QString> count(qint64 completedCount, qint64 totalCount);
// The whole per cent reached, never rounded up: 0.999 shows "99%".
QString percentage(float progress);

} // namespace TranscodeCardTexts
