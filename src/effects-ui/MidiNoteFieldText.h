#pragma once

#include <QString>

#include <optional>

// The note typed into the MIDI effect manager's note fields (the add row and each mapping row):
// tabs and Unicode spaces around it are trimmed, line breaks are not, and the rest must be a
// signed whole number from 0 to 127.
class MidiNoteFieldText {
public:
    static std::optional<int> note(const QString& text);
    static bool isValidMidiNoteText(const QString& text) { return note(text).has_value(); }

    // What a mapping row's field does when its text is committed: hand on a changed note, keep
    // an unchanged one (the text stays as typed), or go back to the current note's text.
    struct Commit {
        std::optional<int> changedNote;
        std::optional<QString> revertedText;
    };
    static Commit commit(const QString& draft, int currentNote);
};
