#pragma once

#include "playback/ActiveDeck.h"
#include "playback/ItemPreroll.h"
#include "playback/Song.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Decks;
class Setlist;
class VideoAccess;

// The video song a trigger opens on the standby deck while the song on screen plays on: its file
// is opened there and its first pictures decoded, standing, before it may take the screen. So
// the screen never shows a deck without a picture, and a file that cannot play changes nothing
// that plays. One song at a time; a newer trigger, a stop or a reset gives up the one before.
// Main thread.
class IncomingSong : public QObject {
    Q_OBJECT

public:
    struct Opening {
        Song song;
        ActiveDeck deck = ActiveDeck::A;
        // Its trigger took an access hold on the file, which goes with the song to its deck.
        bool holdsAccess = false;
    };
    // The state a song goes back to when it does not come in after all.
    using RestingState = std::function<ClipState(const QUuid& songID)>;

    IncomingSong(Decks& decks, Setlist& setlist, VideoAccess& access, RestingState restingState,
                 QObject* parent = nullptr);

    // Opens the file on the deck's player (the song shows as loading meanwhile).
    void open(const Opening& opening, const QString& path, double forwardBuffer);
    const std::optional<Opening>& opening() const { return opening_; }
    // The song whose first pictures are there, handed over to be played, with its access hold.
    Opening take();
    // The song does not come in: it rests again and its access hold is given back.
    void giveUp();

Q_SIGNALS:
    // The opening song's first pictures are decoded: it may take the screen (take()).
    void ready();
    // The opening song cannot play, for the reason given; it has been given up already.
    void failed(const QString& reason);

private:
    Decks& decks_;
    Setlist& setlist_;
    VideoAccess& access_;
    const RestingState restingState_;
    ItemPreroll itemPreroll_;
    std::optional<Opening> opening_;
};
