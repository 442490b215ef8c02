#include "song-editor/model/EditorTime.h"

#include <cmath>

QString formatEditorTime(double seconds) {
    if (!std::isfinite(seconds))
        return QStringLiteral("00:00.0");
    // Whole seconds beyond a signed 64-bit count have no label of their own.
    if (std::fabs(seconds) >= 9.2e18)
        return QStringLiteral("--:--.-");
    const auto whole = static_cast<long long>(std::trunc(seconds));
    const long long minutes = whole / 60;
    const long long rest = whole % 60;
    const auto tenths = static_cast<long long>((seconds - std::trunc(seconds)) * 10);
    return QString::asprintf("%02lld:%02lld.%lld", minutes, rest, tenths);
}
