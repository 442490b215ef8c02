#include "services/NoteText.h"

#include <algorithm>

std::optional<qint64> NoteText::parse(QByteArrayView text) {
    QByteArrayView digits = text;
    if (!digits.isEmpty() && (digits.front() == '+' || digits.front() == '-'))
        digits = digits.sliced(1);
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    // toLongLong reads the sign itself and says when the value is beyond the 64-bit range.
    const qint64 note = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return note;
}
