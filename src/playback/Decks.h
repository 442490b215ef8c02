#pragma once

#include "platform/media/AudioSink.h"
#include "playback/ActiveDeck.h"

#include <QUuid>

#include <memory>
#include <optional>

class MediaPlayer;
class TextureSource;

// The two playback decks as machinery: each deck's player, the picture source its renderer
// draws from, and the song loaded on it. Which deck is on screen and how the decks mix is the
// playback state's. Main thread; render threads only hold the sources they were given.
class Decks {
public:
    // A null factory plays through the real sound output.
    explicit Decks(const AudioSinkFactory& audioSinks);

    static ActiveDeck otherDeck(ActiveDeck deck) {
        return deck == ActiveDeck::A ? ActiveDeck::B : ActiveDeck::A;
    }

    const std::shared_ptr<MediaPlayer>& playerA() const { return playerA_; }
    const std::shared_ptr<MediaPlayer>& playerB() const { return playerB_; }
    const std::shared_ptr<MediaPlayer>& player(ActiveDeck deck) const;

    // The picture source the deck's renderer draws from: a video source over the deck's player,
    // made on first read, until playback puts another source there.
    std::shared_ptr<TextureSource> textureSource(ActiveDeck deck);
    void setTextureSource(ActiveDeck deck, std::shared_ptr<TextureSource> source);
    // Puts a fresh video source over the deck's player there, unless it shows video already.
    void showVideo(ActiveDeck deck);

    // The song loaded on the deck.
    std::optional<QUuid> mapping(ActiveDeck deck) const;
    // Loads the song's record on the deck; gives the one it held before.
    std::optional<QUuid> replaceMapping(ActiveDeck deck, std::optional<QUuid> songID);

private:
    std::shared_ptr<TextureSource>& textureSourceField(ActiveDeck deck);

    const std::shared_ptr<MediaPlayer> playerA_;
    const std::shared_ptr<MediaPlayer> playerB_;
    std::shared_ptr<TextureSource> textureSourceA_;
    std::shared_ptr<TextureSource> textureSourceB_;
    std::optional<QUuid> deckA_MappingID_;
    std::optional<QUuid> deckB_MappingID_;
};
