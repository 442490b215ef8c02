#pragma once

#include "playback/Song.h"

#include <QList>
#include <QString>

#include <optional>

// What a note cell of the setlist does with its text when the performer presses Return in it
// or leaves it. The Note cell writes a free MIDI note; a refused text stays with its error while
// the field keeps the focus and is dropped (the stored note comes back) once it loses it. The
// Stop cell writes a MIDI note or, for an empty text, no stop note; a refused text stays with
// its error until it is edited, focus or not. Neither writes a text that was not edited.
struct NoteCellCommit {
    enum class Outcome {
        write,  // write `value` into the song
        keep,   // nothing to write: the text says what the song holds
        refuse, // show `error` and keep the text
        revert, // drop the text: the field shows the song's value again
    };

    Outcome outcome = Outcome::keep;
    std::optional<int> value;
    QString error;

    // The Note cell of the song with `songID`.
    static NoteCellCommit forNote(const QString& draft, const QUuid& songID,
                                  const QList<Song>& songs, bool hasFocus);
    // The Stop cell of the song with `songID`.
    static NoteCellCommit forStopNote(const QString& draft, const QUuid& songID,
                                      const QList<Song>& songs);
};
