#pragma once

#include <QVariantMap>

#include <optional>

// The user information of the "MidiNoteReceived" notification: "note", "channel" (1 to 16) and
// "velocity" (never 0), each an integer.
namespace MidiNoteUserInfo {

inline constexpr char noteKey[] = "note";
inline constexpr char channelKey[] = "channel";
inline constexpr char velocityKey[] = "velocity";

QVariantMap make(int note, int channel, int velocity);

// The entry under the key when it holds an integer (a number stored as text does not count).
std::optional<int> integerEntry(const QVariantMap& userInfo, const char* key);

} // namespace MidiNoteUserInfo
