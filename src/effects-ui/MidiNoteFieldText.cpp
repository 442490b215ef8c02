/*
 * Turns a field's text into a MIDI note or nothing, and decides from that what committing the text
 * leads to.
 */
#include "effects-ui/MidiNoteFieldText.h"

#include "triggers/NoteText.h"

std::optional<int> MidiNoteFieldText::note(const QString& text) {
    const auto value = NoteText::parse(text, NoteText::Trim::blanks);
    if (!value || !NoteText::isMidiNote(*value))
        return std::nullopt;
    // The range check comes first, so narrowing to int keeps the number.
    return int(*value);
}

MidiNoteFieldText::Commit MidiNoteFieldText::commit(const QString& draft, int currentNote) {
    const auto typed = note(draft);
    if (!typed)
        return {std::nullopt, QString::number(currentNote)};
    if (*typed == currentNote)
        return {};
    return {*typed, std::nullopt};
}
