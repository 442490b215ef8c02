// Generator songs: a deck shows a generator's pictures instead of a video, with
// the same switch-over as a video play, and the playback clock hands it the
// audio levels.
#include "playback/VideoPlayerModel.h"

#include "audio/AudioLevelSource.h"
#include "sources/GenerativeTextureSource.h"

// The picture source of a generator song; none when it has nothing to make its
// pictures with. ISF songs and custom kernels are looked up in their shader
// managers once those are linked; until then an ISF song plays its generator's
// kernel, if it has one, and a custom kernel is drawn by its name alone.
std::shared_ptr<TextureSource> VideoPlayerModel::makeGeneratorSource(const Song& song) {
    const std::optional<QString> kernelName = song.generatorKernelName();
    if (!kernelName)
        return nullptr;
    if (!song.generatorType)
        return std::make_shared<GenerativeTextureSource>(*kernelName, false, nullptr, clock_);
    return GenerativeTextureSource::makeBuiltIn(*song.generatorType, clock_);
}

void VideoPlayerModel::playGeneratorSong(const Song& requested) {
    // A song that cannot play leaves the running one as it is: checked before
    // anything stops.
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
    if (!currentSong_ || !currentSong_->isGeneratorSong() || !audioReactiveEngine_)
        return;
    if (const auto generative =
            std::dynamic_pointer_cast<GenerativeTextureSource>(textureSource(activeDeck_)))
        generative->setAudioLevels(audioReactiveEngine_->levels());
}
