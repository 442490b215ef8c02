/*
 * Reads text by the user's locale, then the C locale, and clamps the number: 200 gives 127 and -5
 * gives 0.
 */
#include "song-editor/MidiNoteRange.h"

#include <QLocale>

#include <algorithm>

std::optional<int> MidiNoteRange::fromText(const QString& text) {
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    qlonglong value = QLocale().toLongLong(trimmed, &isNumber);
    if (!isNumber)
        value = QLocale::c().toLongLong(trimmed, &isNumber);
    if (!isNumber)
        return std::nullopt;
    return int(std::clamp<qlonglong>(value, lowest, highest));
}
