#pragma once

#include "playback/FastPathNotes.h"

#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

class MediaPlayer;
class PlaybackSettings;
class PlaybackState;
struct PlaybackLinks;

// The MIDI input thread's way to start the armed song at once: the record of the song waiting
// prerolled on the standby deck, the song it started, and the notes it may start at all. The
// main thread writes the records and the notes; the MIDI input thread reads them. Each lock is
// held only to copy or replace a record.
class FastPath {
public:
    // What the MIDI input thread needs to start the prerolled song by its note.
    struct PrerolledSnapshot {
        int note = 0;
        QUuid songID;
        std::shared_ptr<MediaPlayer> player;
    };

    FastPath(const PlaybackState& state, const PlaybackSettings& settings,
             const PlaybackLinks& links);

    // Any thread: starts the prerolled standby player when it holds a song with this note and
    // nothing takes the note first. True when it started it.
    bool firePrerolledFastPath(int note);

    // A copy of the prerolled record; any thread.
    std::optional<PrerolledSnapshot> snapshot() const;
    void setSnapshot(std::optional<PrerolledSnapshot> snapshot);
    // The song the MIDI input thread started and the main thread has not taken over yet.
    std::optional<QUuid> fired() const;
    void setFired(std::optional<QUuid> songID);
    void clearFired() { setFired(std::nullopt); }
    // Forgets the started song when it is this one.
    void clearFired(const QUuid& songID);

    // Recomputes which notes the fast path may start: none while MIDI learn waits for a note;
    // never a stop note that would be taken, nor a note mapped to a MIDI effect.
    void refreshFastPathNotes();

private:
    const PlaybackState& state_;
    const PlaybackSettings& settings_;
    const PlaybackLinks& links_;
    FastPathNotes notes_;
    mutable std::mutex snapshotMutex_;
    std::optional<PrerolledSnapshot> snapshot_;
    mutable std::mutex firedMutex_;
    std::optional<QUuid> fired_;
};
