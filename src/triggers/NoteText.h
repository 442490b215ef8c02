#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Reading a MIDI note written as text: typed into a text field, or named by a remote-control
// path. Every reader takes the same grammar, an optional "+" or "-" and then one or more ASCII
// digits within the 64-bit range; each field trims the text in its own way before reading it.
namespace NoteText {

inline constexpr int lowestNote = 0;
inline constexpr int highestNote = 127;

enum class Trim {
    none,          // the text exactly as typed
    spacesAndTabs, // spaces and tabs at both ends, not line breaks
    blanks,        // tabs and every Unicode space (the no-break space too), not line breaks
    whitespace,    // white space and line breaks at both ends
};

// The whole number the text holds after trimming, or none.
std::optional<qint64> parse(const QString& text, Trim trim);
// The whole number the bytes of a path segment hold, untrimmed, or none.
std::optional<qint64> parse(QByteArrayView text);

constexpr bool isMidiNote(qint64 value) {
    return value >= lowestNote && value <= highestNote;
}

} // namespace NoteText
