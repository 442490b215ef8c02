/*
 * Loads one song ahead on the standby deck and keeps the record that lets its note start it. A
 * request goes from prerollStandbyDeck to startPreroll, or is parked in waitingPreroll_ until
 * setIsDeckInUse(false) starts it. Success arrives in prerollFinished, which records the song here
 * and in the fast path's snapshot. takePreroll and clearStandbyPreroll both drop those two
 * records: the first leaves the item on the player for the play that follows, the second takes it
 * off.
 */
#include "playback/StandbyDeck.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/AudioOutput.h"
#include "playback/Decks.h"
#include "playback/EventLog.h"
#include "playback/FastPath.h"
#include "playback/PlaybackState.h"

namespace {
// A prerolled item reads this far ahead while it waits.
constexpr double prerollForwardBuffer = 10.0;
} // namespace

StandbyDeck::StandbyDeck(Decks& decks, const PlaybackState& state, const AudioOutput& audio,
                         FastPath& fastPath, EventLog& eventLog, QObject* parent)
    : QObject(parent), decks_(decks), state_(state), audio_(audio), fastPath_(fastPath),
      eventLog_(eventLog) {}

void StandbyDeck::prerollStandbyDeck(const Song& song, const QString& path) {
    // The newest request wins: an item still being prerolled and a parked request are both dropped
    // first, so at most one preroll is pending.
    stopPrerollObservation();
    if (isDeckInUse_)
        waitingPreroll_ = Preroll{song, path};
    else
        startPreroll({song, path});
}

void StandbyDeck::setIsDeckInUse(bool isInUse) {
    isDeckInUse_ = isInUse;
    // The slot is emptied before the preroll starts, so a second call with false finds nothing to
    // start again.
    if (!isDeckInUse_ && waitingPreroll_)
        startPreroll(*std::exchange(waitingPreroll_, std::nullopt));
}

void StandbyDeck::startPreroll(const Preroll& preroll) {
    const ActiveDeck standbyDeck = state_.standbyDeck();
    const std::shared_ptr<MediaPlayer>& standby = decks_.player(standbyDeck);
    auto item = makeMainThreadShared<MediaItem>(preroll.path);
    item->setPreferredForwardBufferDuration(prerollForwardBuffer);
    // The standby deck stays silent while it waits.
    item->setAudioEnabled(false);
    audio_.applyPlayerVolume(*standby);
    standby->setAutomaticallyWaitsToMinimizeStalling(true);
    const Song& song = preroll.song;
    // The success callback holds the player only weakly and does nothing once the player is gone.
    // It carries the deck chosen now, because state_.standbyDeck() may name the other deck by the
    // time the item is ready.
    itemPreroll_.start(
        standby, std::move(item),
        [this, song, standbyDeck, weakPlayer = std::weak_ptr<MediaPlayer>(standby)] {
            if (const auto player = weakPlayer.lock())
                prerollFinished(song, standbyDeck, player);
        },
        [this, song](const QString& reason) { Q_EMIT prerollFailed(song, reason); });
}

void StandbyDeck::prerollFinished(const Song& song, ActiveDeck deck,
                                  const std::shared_ptr<MediaPlayer>& standby) {
    setPrerolledDeck(PrerolledDeck{song.id, deck});
    fastPath_.setSnapshot(FastPath::PrerolledSnapshot{song.note, song.id, standby, deck});
    fastPath_.refreshFastPathNotes();
    eventLog_.appendLog(QStringLiteral("Prerolled: %1 on deck %2")
                            .arg(song.displayName(), deck == ActiveDeck::A ? QStringLiteral("A")
                                                                           : QStringLiteral("B")));
}

std::optional<ActiveDeck> StandbyDeck::prerolledStandbyDeck() const {
    return prerolledDeck_ ? std::optional<ActiveDeck>(prerolledDeck_->deck) : std::nullopt;
}

void StandbyDeck::setPrerolledDeck(std::optional<PrerolledDeck> prerolled) {
    prerolledDeck_ = prerolled;
    Q_EMIT prerolledStandbyDeckChanged();
}

bool StandbyDeck::takePreroll(const QUuid& songID, ActiveDeck deck) {
    // Worked out before the records are cleared below. Song and deck must both match: a song
    // prerolled on deck A gives false for a play on deck B, and its records are dropped all the
    // same.
    const bool isPrerolledHere =
        prerolledDeck_ && prerolledDeck_->songID == songID && prerolledDeck_->deck == deck;
    setPrerolledDeck(std::nullopt);
    fastPath_.setSnapshot(std::nullopt);
    stopPrerollObservation();
    fastPath_.clearFired();
    fastPath_.refreshFastPathNotes();
    return isPrerolledHere;
}

void StandbyDeck::clearStandbyPreroll() {
    stopPrerollObservation();
    if (prerolledDeck_) {
        // A song that already plays keeps its item, since taking it away would cut the playback;
        // only its records go.
        if (!state_.isPlayingSong(prerolledDeck_->songID))
            decks_.player(prerolledDeck_->deck)->replaceCurrentItem(nullptr);
        setPrerolledDeck(std::nullopt);
    }
    fastPath_.setSnapshot(std::nullopt);
    fastPath_.clearFired();
    fastPath_.refreshFastPathNotes();
}

// Drops pending work only. prerolledDeck_ stays, so a preroll that has already finished is still
// on record afterwards.
void StandbyDeck::stopPrerollObservation() {
    itemPreroll_.cancel();
    waitingPreroll_.reset();
}
