/*
 * Turns typed text into a note by trimming, matching and clamping it, and a note back into text.
 */
#include "settings-ui/GlobalStopDraft.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<int> GlobalStopDraft::noteFromText(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = QString(text).remove(blanks);
    if (!wholeNumber.match(trimmed).hasMatch())
        return std::nullopt;
    bool isInRange = false;
    const qlonglong number = trimmed.toLongLong(&isInRange);
    if (!isInRange)
        return std::nullopt;
    // "200" becomes 127 and "-5" becomes 0. Digits too long for 64 bits have already been turned
    // away above and are not clamped.
    return int(std::clamp<qlonglong>(number, 0, 127));
}

QString GlobalStopDraft::textOf(std::optional<int> note) {
    return QString::number(note.value_or(0));
}
