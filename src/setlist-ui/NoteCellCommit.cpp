/*
 * Decides, without touching the song or the field, what becomes of a note cell's text. Both
 * functions look up the song, read the draft, ask NoteRules about it and compare the result with
 * the stored value; the caller carries out the returned outcome.
 */
#include "setlist-ui/NoteCellCommit.h"

#include "setlist-ui/NoteRules.h"
#include "triggers/NoteText.h"

#include <algorithm>

namespace {

// The pointer leads into the caller's list and holds only while that list is unchanged; null means
// the song is gone.
const Song* committedSong(const QUuid& songID, const QList<Song>& songs) {
    const auto found = std::find_if(songs.cbegin(), songs.cend(),
                                    [&](const Song& song) { return song.id == songID; });
    return found == songs.cend() ? nullptr : &*found;
}

} // namespace

NoteCellCommit NoteCellCommit::forNote(const QString& draft, const QUuid& songID,
                                       const QList<Song>& songs, bool hasFocus) {
    const Song* song = committedSong(songID, songs);
    if (!song)
        return {Outcome::revert, std::nullopt, {}};
    const auto value = NoteText::parse(draft, NoteText::Trim::spacesAndTabs);
    // Past this check the value is known to exist and to lie in 0…127, because the rule also
    // refuses an empty one; the dereference and narrowing below rely on it.
    if (const auto error = NoteRules::triggerNoteError(value, songID, songs)) {
        if (hasFocus)
            return {Outcome::refuse, std::nullopt, *error};
        return {Outcome::revert, std::nullopt, {}};
    }
    if (*value == song->note)
        return {Outcome::keep, song->note, {}};
    return {Outcome::write, int(*value), {}};
}

NoteCellCommit NoteCellCommit::forStopNote(const QString& draft, const QUuid& songID,
                                           const QList<Song>& songs) {
    const Song* song = committedSong(songID, songs);
    if (!song)
        return {Outcome::revert, std::nullopt, {}};
    // True for an empty draft as well.
    const bool isBlank = std::all_of(draft.cbegin(), draft.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    });
    std::optional<int> stopNote; // a blank field: no stop note
    if (!isBlank) {
        const auto value = NoteText::parse(draft, NoteText::Trim::spacesAndTabs);
        if (const auto error = NoteRules::stopNoteError(value))
            return {Outcome::refuse, std::nullopt, *error};
        stopNote = int(*value);
    }
    // Two absent notes compare equal, so a blank field on a song without a stop note is kept,
    // while one on a song with stop note 40 writes "none".
    if (stopNote == song->stopNote)
        return {Outcome::keep, stopNote, {}};
    return {Outcome::write, stopNote, {}};
}
