/*
 * Formats the card's texts from plain values, keeping no state.
 */
#include "transcode-ui/TranscodeCardTexts.h"

#include <cmath>

QString TranscodeCardTexts::title(const std::optional<QString>& currentFilename) {
    if (!currentFilename)
        return QStringLiteral("Optimizing…");
    return QStringLiteral("Optimizing: ") + *currentFilename;
}

std::optional<QString> TranscodeCardTexts::count(qint64 completedCount, qint64 totalCount) {
    if (totalCount < 2)
        return std::nullopt;
    // The running job is the one after those completed: 2 completed of 5 gives "3/5".
    return QStringLiteral("%1/%2").arg(completedCount + 1).arg(totalCount);
}

QString TranscodeCardTexts::percentage(float progress) {
    return QStringLiteral("%1%").arg(qint64(std::floor(double(progress) * 100)));
}
