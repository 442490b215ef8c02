#include "platform/LogText.h"

namespace LogText {

QString shortened(const QString& text, qsizetype longest) {
    if (text.size() <= longest)
        return text;
    qsizetype headEnd = (longest - 1) / 2;
    qsizetype tailStart = text.size() - (longest - 1 - headEnd);
    if (text.at(headEnd).isLowSurrogate())
        --headEnd;
    if (text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return text.left(headEnd) + QChar(0x2026) + text.mid(tailStart);
}

} // namespace LogText
