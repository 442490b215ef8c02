#pragma once

#include <QString>

#include <optional>

// What the global stop field takes from its text: a whole number (an optional sign and digits,
// blanks and tabs around it allowed) clamped to a MIDI note, or nothing, in which case the field
// shows the current note again. Emptying the field never removes the note.
class GlobalStopDraft {
public:
    // The note the text asks for, or none when the text is not a whole number.
    static std::optional<int> noteFromText(const QString& text);
    // The text the field shows for a note; "0" when there is none.
    static QString textOf(std::optional<int> note);
};
