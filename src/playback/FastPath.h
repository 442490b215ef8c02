#pragma once

#include "playback/ActiveDeck.h"
#include "playback/FastPathNotes.h"
#include "render/FastDeckSwitch.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class MediaPlayer;
class MidiEffectPresetStore;
class PlaybackSettings;
class PlaybackState;
class TriggerRouter;
struct PlaybackLinks;

// The input threads' way to start the armed song at once (MIDI and OSC): the record of the song
// waiting prerolled on the standby deck, the song it started, the notes it may start at all,
// and the switch of decks it hands straight to the render threads. The main thread writes the
// records and the notes; the input threads read them. Each lock is held only to copy or replace
// a record.
class FastPath {
public:
    // What the MIDI input thread needs to start the prerolled song by its note.
    struct PrerolledSnapshot {
        int note = 0;
        QUuid songID;
        std::shared_ptr<MediaPlayer> player;
        ActiveDeck deck = ActiveDeck::A;
    };

    FastPath(const PlaybackState& state, const PlaybackSettings& settings,
             const PlaybackLinks& links);

    // Any thread: starts the prerolled standby player when it holds a song with this note and
    // nothing takes the note first, and switches the decks on screen to it. True when it
    // started it.
    bool firePrerolledFastPath(int note);
    // The switch of decks the render threads draw before the main thread takes a note over.
    std::shared_ptr<const FastDeckSwitch> deckSwitch() const { return deckSwitch_; }
    // The switch that started this song, while the main thread has not taken it over.
    std::optional<FastDeckSwitch::Switch> firedSwitch(const QUuid& songID) const;

    // A copy of the prerolled record; any thread.
    std::optional<PrerolledSnapshot> snapshot() const;
    void setSnapshot(std::optional<PrerolledSnapshot> snapshot);
    // The song an input thread started and the main thread has not taken over yet.
    std::optional<QUuid> fired() const;
    void setFired(std::optional<QUuid> songID);
    // Main thread: forgets the started song, and the switch of decks it made is settled (the
    // playback state now says what is on screen).
    void clearFired();

    // Recomputes which notes the fast path may start: none while MIDI learn waits for a note;
    // never a stop note that would be taken, nor a note mapped to a MIDI effect. Also the length
    // of the crossfade its switch of decks starts.
    void refreshFastPathNotes();

private:
    // From the first recompute that finds the trigger router and the MIDI effect engine in the
    // links, the notes are recomputed whenever MIDI learn is armed or disarmed and whenever the
    // MIDI effect presets or mappings change. Nothing is missed before: only a prerolled song
    // can be started, and every preroll recomputes the notes.
    void followNoteTakers();
    template <class Source>
    void follow(QPointer<Source>& followed, Source* current,
                std::initializer_list<void (Source::*)()> changes);

    const PlaybackState& state_;
    const PlaybackSettings& settings_;
    const PlaybackLinks& links_;
    FastPathNotes notes_;
    mutable std::mutex snapshotMutex_;
    std::optional<PrerolledSnapshot> snapshot_;
    mutable std::mutex firedMutex_;
    std::optional<QUuid> fired_;
    // Serialises the input threads' starts: a note that two threads bring starts its song once.
    std::mutex fireMutex_;
    std::atomic<double> switchFadeLength_{0};
    const std::shared_ptr<FastDeckSwitch> deckSwitch_ = std::make_shared<FastDeckSwitch>();
    QPointer<TriggerRouter> followedRouter_;
    QPointer<MidiEffectPresetStore> followedMidiEffects_;
    // The receiver of those notices: they end with the fast path.
    QObject noteTakersFollower_;
};
