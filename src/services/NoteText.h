#pragma once

#include <QByteArrayView>

#include <optional>

// A note as a control route's path names it: a signed decimal whole number in the 64-bit
// range, with an optional "+" or "-", and nothing else (no spaces, fractions or exponents).
class NoteText {
public:
    static std::optional<qint64> parse(QByteArrayView text);
};
