/*
 * Reads a whole number from text: trim as the caller asks, take one optional sign, then accumulate
 * ASCII digits with an overflow check before each step.
 */
#include "triggers/NoteText.h"

#include <limits>

namespace {

QStringView trimmedNoteText(QStringView text, NoteText::Trim trim) {
    switch (trim) {
    case NoteText::Trim::none:
        return text;
    case NoteText::Trim::whitespace:
        return text.trimmed();
    case NoteText::Trim::spacesAndTabs:
    case NoteText::Trim::blanks:
        break;
    }
    const auto isBlank = [trim](QChar c) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            return true;
        // The tab is tested above because it is a control character, outside the Separator_Space
        // category.
        return trim == NoteText::Trim::blanks && c.category() == QChar::Separator_Space;
    };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

namespace NoteText {

std::optional<qint64> parse(const QString& text, Trim trim) {
    QStringView digits = trimmedNoteText(text, trim);
    bool isNegative = false;
    if (!digits.isEmpty() &&
        (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        isNegative = digits.front() == QLatin1Char('-');
        digits = digits.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Counted towards the negative side, which holds one more value than the positive one.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Tests before multiplying, since signed overflow is undefined. With value at
        // -922337203685477580, the digit 8 still fits and gives exactly the lowest value; for 9
        // the limit becomes -922337203685477579, so the text is rejected.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (isNegative)
        return value;
    // 9223372036854775808 without a minus sign reaches this value, which has no positive
    // counterpart; negating it would overflow.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<qint64> parse(QByteArrayView text) {
    // Each byte stands for one character: a byte that is no ASCII digit or sign is none there.
    return parse(QString::fromLatin1(text), Trim::none);
}

} // namespace NoteText
