/*
 * Keeps two players for the object's whole life and, beside each, a replaceable picture source and
 * the id of the song loaded there. A source is made over the deck's player when it is first read,
 * so playback can put another one there and later return to video with the same player. Mappings
 * are only recorded here: releasing what the previous song held is up to the caller, which gets
 * its id back.
 */
#include "playback/Decks.h"

#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaPlayer.h"
#include "render/VideoTextureSource.h"

namespace {

std::shared_ptr<MediaPlayer> makePlayer(const AudioSinkFactory& audioSinks) {
    return audioSinks ? makeMainThreadShared<MediaPlayer>(audioSinks)
                      : makeMainThreadShared<MediaPlayer>();
}

} // namespace

Decks::Decks(const AudioSinkFactory& audioSinks)
    : playerA_(makePlayer(audioSinks)), playerB_(makePlayer(audioSinks)) {}

const std::shared_ptr<MediaPlayer>& Decks::player(ActiveDeck deck) const {
    return deck == ActiveDeck::A ? playerA_ : playerB_;
}

std::shared_ptr<TextureSource>& Decks::textureSourceField(ActiveDeck deck) {
    return deck == ActiveDeck::A ? textureSourceA_ : textureSourceB_;
}

std::shared_ptr<TextureSource> Decks::textureSource(ActiveDeck deck) {
    std::shared_ptr<TextureSource>& source = textureSourceField(deck);
    // Render threads may let go of a source last: it is destroyed on the main thread.
    if (!source)
        source = makeMainThreadShared<VideoTextureSource>(player(deck));
    return source;
}

void Decks::setTextureSource(ActiveDeck deck, std::shared_ptr<TextureSource> source) {
    textureSourceField(deck) = std::move(source);
}

void Decks::showVideo(ActiveDeck deck) {
    // Reading through textureSource() first gives an empty deck its video source, so the cast
    // succeeds and no second one is made.
    if (!std::dynamic_pointer_cast<VideoTextureSource>(textureSource(deck)))
        textureSourceField(deck) = makeMainThreadShared<VideoTextureSource>(player(deck));
}

std::optional<QUuid> Decks::mapping(ActiveDeck deck) const {
    return deck == ActiveDeck::A ? deckA_MappingID_ : deckB_MappingID_;
}

std::optional<QUuid> Decks::replaceMapping(ActiveDeck deck, std::optional<QUuid> songID) {
    std::optional<QUuid>& field = deck == ActiveDeck::A ? deckA_MappingID_ : deckB_MappingID_;
    return std::exchange(field, songID);
}
