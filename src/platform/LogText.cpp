/*
 * Bounds and cleans outside text for log lines, by cutting out the middle or by escaping bytes.
 */
#include "platform/LogText.h"

#include <algorithm>

namespace LogText {

QString shortened(const QString& text, qsizetype longest) {
    if (text.size() <= longest)
        return text;
    // One place goes to the ellipsis. With 26 characters and a longest of 10, the head is 4 and
    // the tail starts at 21: 4 + 1 + 5 = 10.
    qsizetype headEnd = (longest - 1) / 2;
    qsizetype tailStart = text.size() - (longest - 1 - headEnd);
    if (text.at(headEnd).isLowSurrogate())
        --headEnd;
    if (text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return text.left(headEnd) + QChar(0x2026) + text.mid(tailStart);
}

QString fromClient(QByteArrayView bytes) {
    const qsizetype query = bytes.indexOf('?');
    const QByteArrayView kept =
        bytes.first(std::min(query < 0 ? bytes.size() : query, longestName));
    QString text;
    text.reserve(kept.size());
    for (const char byte : kept) {
        const auto value = static_cast<unsigned char>(byte);
        // The backslash is escaped too, so that a sent "\x0a" differs from an escaped line break.
        if (value >= 0x20 && value < 0x7F && value != '\\')
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace LogText
