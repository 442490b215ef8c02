// Generator songs: a deck shows a generator's pictures instead of a video, with the same
// switch-over as a video play, and the playback clock hands it the audio levels.
#include "playback/VideoPlayerModel.h"

#include "render/TextureSource.h"

// The picture source of a generator song; none when it has nothing to make its pictures with.
std::shared_ptr<TextureSource> VideoPlayerModel::makeGeneratorSource(const Song&) {
    return nullptr;
}

void VideoPlayerModel::playGeneratorSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before anything stops.
    std::shared_ptr<TextureSource> source = makeGeneratorSource(requested);
    if (!source)
        return;
    const Song song = beginPlay(requested);
    setOutgoingClipState(song);
    currentSong_ = song;
    const std::shared_ptr<MediaPlayer> outgoingPlayer = player(activeDeck_);
    const ActiveDeck target = activeDeck_ == ActiveDeck::A ? ActiveDeck::B : ActiveDeck::A;
    textureSourceField(target) = std::move(source);
    generatorStartTime_ = clock_.now();
    const bool hadPlayed = switchOver(song, target);
    appendLog(QStringLiteral("Play: %1 (Generator)").arg(song.displayName()));
    crossfadeTo(target, hadPlayed, outgoingPlayer);
    finishPlay(song);
}

void VideoPlayerModel::pushAudioLevelsToGenerator() {
    if (!currentSong_ || !currentSong_->isGeneratorSong())
        return;
}
