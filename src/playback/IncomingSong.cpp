/*
 * Carries one opening from its trigger to its outcome: open() stores it and starts the preroll,
 * then take() hands it on after ready(), or giveUp() returns its access hold and resets its clip
 * state. The stored opening marks that a song is pending, so both ways out empty it.
 */
#include "playback/IncomingSong.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "playback/Decks.h"
#include "playback/Setlist.h"
#include "playback/VideoAccess.h"

IncomingSong::IncomingSong(Decks& decks, Setlist& setlist, VideoAccess& access,
                           RestingState restingState, QObject* parent)
    : QObject(parent), decks_(decks), setlist_(setlist), access_(access),
      restingState_(std::move(restingState)) {}

void IncomingSong::open(const Opening& opening, const QString& path, double forwardBuffer) {
    // Comes before the new opening is stored: if the same song is opened again, its earlier hold
    // is released and its state reset first.
    giveUp();
    opening_ = opening;
    // A song that plays already (triggered again) shows as playing until the new start.
    if (restingState_(opening.song.id) != ClipState::playing)
        setlist_.setClipState(opening.song.id, ClipState::loading);
    auto item = makeMainThreadShared<MediaItem>(path);
    item->setPreferredForwardBufferDuration(forwardBuffer);
    itemPreroll_.start(
        decks_.player(opening.deck), std::move(item), [this] { Q_EMIT ready(); },
        [this](const QString& reason) {
            // Given up before the signal, so a handler of failed() finds no opening and may open
            // another song.
            giveUp();
            Q_EMIT failed(reason);
        });
}

IncomingSong::Opening IncomingSong::take() {
    itemPreroll_.cancel();
    // Needs a pending opening; the access hold is now the caller's to release.
    return *std::exchange(opening_, std::nullopt);
}

void IncomingSong::giveUp() {
    itemPreroll_.cancel();
    const auto opening = std::exchange(opening_, std::nullopt);
    if (!opening)
        return;
    if (opening->holdsAccess)
        access_.releaseSongAccess(opening->song.id);
    setlist_.setClipState(opening->song.id, restingState_(opening->song.id));
}
