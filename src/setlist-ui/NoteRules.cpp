/*
 * Checks notes and words the result, keeping no state. The error functions decide whether a value
 * may be stored, with an absent value refused like one out of range; the warning functions only
 * describe collisions and block nothing.
 */
#include "setlist-ui/NoteRules.h"

#include "triggers/NoteText.h"

#include <algorithm>

namespace NoteRules {

std::optional<QString> triggerNoteError(std::optional<qint64> value, const QUuid& songID,
                                        const QList<Song>& songs) {
    if (!value || !NoteText::isMidiNote(*value))
        return invalidNote;
    // The song itself is skipped, so keeping its own note is not a collision.
    const bool isTaken = std::any_of(songs.cbegin(), songs.cend(), [&](const Song& song) {
        return song.id != songID && song.note == *value;
    });
    if (isTaken)
        return noteInUse;
    return std::nullopt;
}

std::optional<QString> stopNoteError(std::optional<qint64> value) {
    if (!value || !NoteText::isMidiNote(*value))
        return invalidStopNote;
    return std::nullopt;
}

std::optional<QString> triggerNoteWarning(qint64 note, std::optional<int> globalStopNote) {
    if (globalStopNote && *globalStopNote == note)
        return globalStopWarning;
    return std::nullopt;
}

std::optional<QString> typedTriggerNoteWarning(const QString& draft, int storedNote,
                                               std::optional<int> globalStopNote) {
    // The number stays 64-bit up to the comparison, so a long one is not cut down to a note it
    // does not equal.
    const qint64 note = NoteText::parse(draft, NoteText::Trim::spacesAndTabs).value_or(storedNote);
    return triggerNoteWarning(note, globalStopNote);
}

// The song's own trigger note is left out of the check. With stop note 40, another song on 40 and
// a global stop of 40, both sentences are returned.
std::optional<QString> stopNoteWarning(const Song& song, const QList<Song>& songs,
                                       std::optional<int> globalStopNote) {
    if (!song.stopNote)
        return std::nullopt;
    const int stopNote = *song.stopNote;
    QStringList warnings;
    const bool startsAnotherSong =
        std::any_of(songs.cbegin(), songs.cend(), [&](const Song& other) {
            return other.id != song.id && other.note == stopNote;
        });
    if (startsAnotherSong)
        warnings.append(stopMatchesTriggerWarning);
    // An absent global stop note never equals a number, so it needs no separate test.
    if (globalStopNote == stopNote)
        warnings.append(stopMatchesGlobalWarning);
    if (warnings.isEmpty())
        return std::nullopt;
    return warnings.join(QLatin1Char(' '));
}

} // namespace NoteRules
