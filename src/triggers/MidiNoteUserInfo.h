#pragma once

#include <QVariantMap>

#include <optional>

// The user information of the "MidiNoteReceived" notification: "note", "channel" (1 to 16) and
// "velocity" (never 0), each an integer, and "arrivalTime", the host-clock seconds at which the
// MIDI input thread read the note.
namespace MidiNoteUserInfo {

inline constexpr char noteKey[] = "note";
inline constexpr char channelKey[] = "channel";
inline constexpr char velocityKey[] = "velocity";
inline constexpr char arrivalTimeKey[] = "arrivalTime";

QVariantMap make(int note, int channel, int velocity, double arrivalTime);

// The entry under the key when it holds an integer (a number stored as text does not count).
std::optional<int> integerEntry(const QVariantMap& userInfo, const char* key);
// The arrival time when the user information holds one as a floating-point number.
std::optional<double> arrivalTimeEntry(const QVariantMap& userInfo);

} // namespace MidiNoteUserInfo
