#pragma once

#include <QString>

#include <optional>

// The notes the MIDI tab accepts for a song, 0 to 127, and how it reads a typed one.
namespace MidiNoteRange {

inline constexpr int lowest = 0;
inline constexpr int highest = 127;

inline bool contains(int note) {
    return note >= lowest && note <= highest;
}
// A whole number in the user's locale (or plain digits), brought within 0…127; none for any
// other text.
std::optional<int> fromText(const QString& text);

} // namespace MidiNoteRange
