// The standby deck: the armed song waits prerolled on the deck that is not on screen, and the
// MIDI input thread may start it by its note at once through the fast path.
#include "playback/VideoPlayerModel.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"

namespace {
// A prerolled item reads this far ahead while it waits.
constexpr double prerollForwardBuffer = 10.0;
} // namespace

void VideoPlayerModel::prerollStandbyDeck(const Song& song, const PreloadedAsset& asset) {
    const ActiveDeck standbyDeck = activeDeck_ == ActiveDeck::A ? ActiveDeck::B : ActiveDeck::A;
    const std::shared_ptr<MediaPlayer>& standby = player(standbyDeck);
    auto item = makeMainThreadShared<MediaItem>(asset.path);
    item->setPreferredForwardBufferDuration(prerollForwardBuffer);
    standby->replaceCurrentItem(item);
    applyPlayerVolume(*standby);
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
                this, [this, song, reason] { prerollFailed(song, reason); }, Qt::QueuedConnection);
        }
    };
    prerollStatusConnection_ = connect(item.get(), &MediaItem::statusChanged, this, check);
    check();
}

void VideoPlayerModel::prerollFinished(const Song& song, ActiveDeck deck,
                                       const std::shared_ptr<MediaPlayer>& standby) {
    setPrerolledDeck(PrerolledDeck{song.id, deck});
    {
        std::lock_guard lock(fastPathSnapshotMutex_);
        fastPathSnapshot_ = PrerolledSnapshot{song.note, song.id, standby};
    }
    refreshFastPathNotes();
    appendLog(QStringLiteral("Prerolled: %1 on deck %2")
                  .arg(song.displayName(),
                       deck == ActiveDeck::A ? QStringLiteral("A") : QStringLiteral("B")));
}

// The song cannot be prepared: it is no longer armed, and the performer is told.
void VideoPlayerModel::prerollFailed(const Song& song, const QString& reason) {
    appendLog(QStringLiteral("Preroll failed: ") +
                  (reason.isEmpty() ? QStringLiteral("unknown") : reason),
              true);
    if (armedMappingID_ == song.id)
        disarmSong(song.id);
    else
        setClipState(song.id, isPlayingSong(song.id) ? ClipState::playing : ClipState::idle);
}

void VideoPlayerModel::stopPrerollObservation() {
    disconnect(prerollStatusConnection_);
}

bool VideoPlayerModel::firePrerolledFastPath(int note) {
    if (!fastPathNotes_.contains(note))
        return false;
    std::optional<PrerolledSnapshot> snapshot;
    {
        std::lock_guard lock(fastPathSnapshotMutex_);
        if (fastPathSnapshot_ && fastPathSnapshot_->note == note)
            snapshot = fastPathSnapshot_;
    }
    if (!snapshot)
        return false;
    snapshot->player->playImmediately(1.0);
    std::lock_guard lock(fastPathFiredMutex_);
    fastPathFired_ = snapshot->songID;
    return true;
}

void VideoPlayerModel::clearFastPathFired() {
    std::lock_guard lock(fastPathFiredMutex_);
    fastPathFired_.reset();
}

// A note that the main thread would give to MIDI learn, a stop or a MIDI effect before the song
// trigger must not start a song on the MIDI input thread.
void VideoPlayerModel::refreshFastPathNotes() {
    FastPathNotes::Builder notes;
    if (!triggerRouter_ || !triggerRouter_->isMidiLearnArmed()) {
        notes.allowAll();
        if (!isStopping_) {
            if (globalStopNote_)
                notes.remove(*globalStopNote_);
            if (isPlaying_ && currentSong_ && currentSong_->stopNote)
                notes.remove(*currentSong_->stopNote);
        }
        if (midiEffectEngine_) {
            for (int note = 0; note < FastPathNotes::noteCount; ++note) {
                const MidiEffectMapping* mapping = midiEffectEngine_->mappingForNote(note);
                if (mapping && midiEffectEngine_->presetWithID(mapping->presetID))
                    notes.remove(note);
            }
        }
    }
    fastPathNotes_.store(notes);
}
