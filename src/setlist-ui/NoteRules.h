#pragma once

#include "playback/Song.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The rules a typed note must meet to be stored, and the warnings about notes that collide, with
// the texts the fields show. A song's trigger note lies in 0…127 and belongs to it alone (so
// that its note can start it); a stop note lies in 0…127 and may be shared.
namespace NoteRules {

inline const QString invalidNote = QStringLiteral("Invalid (0-127)");
inline const QString noteInUse = QStringLiteral("Note in use");
inline const QString invalidStopNote = QStringLiteral("0–127 or empty");
inline const QString globalStopWarning =
    QStringLiteral("Matches the global stop note. Global stop will take priority.");
inline const QString stopMatchesTriggerWarning = QStringLiteral(
    "Matches a song's trigger note. While this song is playing, the stop will take priority.");
inline const QString stopMatchesGlobalWarning = QStringLiteral("Matches the global stop note.");

// Why the value cannot be the trigger note of the song with `songID` (none: it can). Pass a null
// id for a song that is not in the list yet.
std::optional<QString> triggerNoteError(std::optional<qint64> value, const QUuid& songID,
                                        const QList<Song>& songs);
// Why the value cannot be a stop note; none means it can.
std::optional<QString> stopNoteError(std::optional<qint64> value);

// The warning beside a trigger note, when it equals the global stop note.
std::optional<QString> triggerNoteWarning(qint64 note, std::optional<int> globalStopNote);
// The same warning while the note is being typed: it follows the text, or the song's stored note
// while the text holds no whole number.
std::optional<QString> typedTriggerNoteWarning(const QString& draft, int storedNote,
                                               std::optional<int> globalStopNote);
// The warning beside the song's stored stop note: it starts another song, or it is the global
// stop note, or both (in that order, one space apart).
std::optional<QString> stopNoteWarning(const Song& song, const QList<Song>& songs,
                                       std::optional<int> globalStopNote);

} // namespace NoteRules
