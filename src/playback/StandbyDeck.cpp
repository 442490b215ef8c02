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
    const ActiveDeck standbyDeck = state_.standbyDeck();
    const std::shared_ptr<MediaPlayer>& standby = decks_.player(standbyDeck);
    auto item = makeMainThreadShared<MediaItem>(path);
    item->setPreferredForwardBufferDuration(prerollForwardBuffer);
    standby->replaceCurrentItem(item);
    audio_.applyPlayerVolume(*standby);
    standby->setAutomaticallyWaitsToMinimizeStalling(true);

    stopPrerollObservation();
    auto check = [this, song, standbyDeck, weakItem = std::weak_ptr<MediaItem>(item),
                  weakPlayer = std::weak_ptr<MediaPlayer>(standby)] {
        const auto item = weakItem.lock();
        const auto player = weakPlayer.lock();
        if (!item || !player || item->status() == MediaItem::Status::Unknown)
            return;
        stopPrerollObservation();
        if (item->status() == MediaItem::Status::ReadyToPlay) {
            QMetaObject::invokeMethod(
                this,
                [this, song, standbyDeck, weakItem, weakPlayer] {
                    const auto item = weakItem.lock();
                    const auto player = weakPlayer.lock();
                    if (!item || !player)
                        return;
                    // The standby deck stays silent while it waits.
                    item->setAudioEnabled(false);
                    player->preroll(1.0, [this, song, standbyDeck, weakPlayer](bool isFinished) {
                        if (const auto player = weakPlayer.lock(); player && isFinished)
                            prerollFinished(song, standbyDeck, player);
                    });
                },
                Qt::QueuedConnection);
        } else {
            const QString reason = item->errorText();
            QMetaObject::invokeMethod(
                this, [this, song, reason] { Q_EMIT prerollFailed(song, reason); },
                Qt::QueuedConnection);
        }
    };
    prerollStatusConnection_ = connect(item.get(), &MediaItem::statusChanged, this, check);
    check();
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
    const bool isPrerolledHere =
        prerolledDeck_ && prerolledDeck_->songID == songID && prerolledDeck_->deck == deck;
    setPrerolledDeck(std::nullopt);
    fastPath_.setSnapshot(std::nullopt);
    stopPrerollObservation();
    fastPath_.clearFired(songID);
    fastPath_.refreshFastPathNotes();
    return isPrerolledHere;
}

void StandbyDeck::clearStandbyPreroll() {
    stopPrerollObservation();
    if (prerolledDeck_) {
        if (!state_.isPlayingSong(prerolledDeck_->songID))
            decks_.player(prerolledDeck_->deck)->replaceCurrentItem(nullptr);
        setPrerolledDeck(std::nullopt);
    }
    fastPath_.setSnapshot(std::nullopt);
    fastPath_.clearFired();
    fastPath_.refreshFastPathNotes();
}

void StandbyDeck::stopPrerollObservation() {
    disconnect(prerollStatusConnection_);
}
