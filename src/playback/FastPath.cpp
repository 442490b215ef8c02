/*
 * Starts a prerolled song straight from the MIDI input thread, ahead of the main thread's own
 * handling of the note. The main thread prepares what that needs: a snapshot of the waiting song,
 * the set of notes allowed to start it and the fade length. A fired song's id stays recorded until
 * it is set anew or cleared, so the main thread can find the switch and take it over.
 */
#include "playback/FastPath.h"

#include "platform/media/MediaPlayer.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackSettings.h"
#include "playback/PlaybackState.h"
#include "render/EffectManager.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"

FastPath::FastPath(const PlaybackState& state, const PlaybackSettings& settings,
                   const PlaybackLinks& links)
    : state_(state), settings_(settings), links_(links) {}

bool FastPath::firePrerolledFastPath(int note) {
    if (!notes_.contains(note))
        return false;
    // Copied out so that snapshotMutex_ is free again before the player starts.
    std::optional<PrerolledSnapshot> snapshot;
    {
        std::lock_guard lock(snapshotMutex_);
        if (snapshot_ && snapshot_->note == note)
            snapshot = snapshot_;
    }
    if (!snapshot)
        return false;
    // Makes the check and the setFired() below one step: of two calls for the same song, the
    // second finds it fired and returns false.
    std::lock_guard lock(fireMutex_);
    if (fired() == snapshot->songID)
        return false;
    snapshot->player->playImmediately(1.0);
    deckSwitch_->fire(snapshot->deck == ActiveDeck::A ? 0 : 1, state_.clock().now(),
                      switchFadeLength_.load(std::memory_order_relaxed));
    // Set last, so whoever sees this id in firedSwitch() finds the deck switch already made.
    setFired(snapshot->songID);
    return true;
}

std::optional<FastDeckSwitch::Switch> FastPath::firedSwitch(const QUuid& songID) const {
    if (fired() != songID)
        return std::nullopt;
    return deckSwitch_->last();
}

void FastPath::clearFired() {
    setFired(std::nullopt);
    deckSwitch_->settle();
}

std::optional<FastPath::PrerolledSnapshot> FastPath::snapshot() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

void FastPath::setSnapshot(std::optional<PrerolledSnapshot> snapshot) {
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(snapshot);
}

std::optional<QUuid> FastPath::fired() const {
    std::lock_guard lock(firedMutex_);
    return fired_;
}

void FastPath::setFired(std::optional<QUuid> songID) {
    std::lock_guard lock(firedMutex_);
    fired_ = songID;
}

// A note that the main thread would give to MIDI learn, a stop or a MIDI effect before the song
// trigger must not start a song on the MIDI input thread.
void FastPath::refreshFastPathNotes() {
    followNoteTakers();
    FastPathNotes::Builder notes;
    if (!links_.triggerRouter || !links_.triggerRouter->isMidiLearnArmed()) {
        notes.allowAll();
        // During a stop fade the stop notes stay allowed, since handleStopNote() declines them
        // then and they can trigger songs.
        if (!state_.isStopping()) {
            if (settings_.globalStopNote())
                notes.remove(*settings_.globalStopNote());
            const auto& song = state_.currentSong();
            if (state_.isPlaying() && song && song->stopNote)
                notes.remove(*song->stopNote);
        }
        if (const MidiEffectEngine* engine = links_.midiEffectEngine) {
            for (int note = 0; note < FastPathNotes::noteCount; ++note) {
                const MidiEffectMapping* mapping = engine->mappingForNote(note);
                // A mapping whose preset no longer exists does not hold its note back from songs.
                if (mapping && engine->presetWithID(mapping->presetID))
                    notes.remove(note);
            }
        }
    }
    notes_.store(notes);
    // Over a song on screen a new one crossfades in when crossfade is on; after a stop, also
    // during its fade, it cuts in, so the stopped song is not shown again. The main thread takes
    // the switch over with this length.
    const bool crossfades =
        settings_.isCrossfadeEnabled() && state_.isPlaying() && !state_.isStopping();
    // Milliseconds to seconds: a setting of 1500 gives 1.5, and 0.0 means a cut.
    switchFadeLength_ = crossfades ? settings_.crossfadeDuration() / 1000.0 : 0.0;
}

template <class Source>
void FastPath::follow(QPointer<Source>& followed, Source* current,
                      std::initializer_list<void (Source::*)()> changes) {
    // Every refresh comes through here, so without this return the connections would pile up and
    // one change would refresh many times.
    if (followed == current)
        return;
    if (followed)
        QObject::disconnect(followed, nullptr, &noteTakersFollower_, nullptr);
    followed = current;
    if (current)
        for (const auto change : changes)
            QObject::connect(current, change, &noteTakersFollower_,
                             [this] { refreshFastPathNotes(); });
}

// Changes in these two objects bring their own refresh; a change in play state needs a call to
// refreshFastPathNotes(), as DeckController makes when it stops or resets.
void FastPath::followNoteTakers() {
    follow<TriggerRouter>(followedRouter_, links_.triggerRouter,
                          {&TriggerRouter::isMidiLearnArmedChanged});
    follow<MidiEffectPresetStore>(
        followedMidiEffects_, links_.midiEffectEngine,
        {&MidiEffectPresetStore::presetsChanged, &MidiEffectPresetStore::mappingsChanged});
}
