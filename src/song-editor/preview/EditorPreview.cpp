/*
 * Plays one song privately for the editor, with its own effect manager and choreography engine. A
 * local video gets a player that supplies both picture and time; a generator song gets a texture
 * source and no player, so step() advances its time itself. The caller keeps the playhead: it
 * passes it to start() and step() and takes the new value back from step(). After release() the
 * player and engine are null, and the other methods skip them.
 */
#include "song-editor/preview/EditorPreview.h"

#include "platform/Bookmark.h"
#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "playback/GeneratorSources.h"
#include "playback/Song.h"
#include "render/EffectManager.h"
#include "render/VideoTextureSource.h"
#include "triggers/ChoreographyEngine.h"

#include <cmath>

EditorPreview::EditorPreview(const Song& song, UserDefaults& store,
                             const AudioSinkFactory& audioSinks, const GeneratorSources& generators)
    : effectManager_(makeMainThreadShared<EffectManager>(store)),
      engine_(std::make_unique<ChoreographyEngine>()) {
    // A song that is neither a generator nor a local file gets no player and no picture, though
    // its choreography can still run.
    if (song.isGeneratorSong()) {
        makeGeneratorPicture(song, generators);
    } else if (song.url.isLocalFile()) {
        resolvedUrl_ = song.url;
        if (song.bookmarkData)
            if (const auto resolved = Bookmark::resolve(*song.bookmarkData))
                resolvedUrl_ = resolved->url;
        // Access begins on the resolved URL before the player opens the file, and the result is
        // kept so that release() ends just what was started.
        holdsFileAccess_ = Bookmark::startAccessing(resolvedUrl_);
        player_ = audioSinks ? makeMainThreadShared<MediaPlayer>(audioSinks)
                             : makeMainThreadShared<MediaPlayer>();
        player_->replaceCurrentItem(makeMainThreadShared<MediaItem>(resolvedUrl_.toLocalFile()));
        textureSource_ = makeMainThreadShared<VideoTextureSource>(player_);
    }
}

EditorPreview::~EditorPreview() {
    release();
}

void EditorPreview::makeGeneratorPicture(const Song& song, const GeneratorSources& generators) {
    GeneratorSources::Made made = generators.makeSource(song);
    textureSource_ = std::move(made.source);
    awaitedShader_ = made.awaitedShader;
}

void EditorPreview::start(const Choreography& choreography, double playhead) {
    if (engine_)
        engine_->startChoreography(choreography, *effectManager_);
    // Playback begins in the seek's callback, so it starts from the playhead. The weak pointer
    // keeps a pending seek from holding the player after release().
    if (player_)
        player_->seek(playhead, MediaPlayer::SeekTolerance::Zero,
                      [player = std::weak_ptr<MediaPlayer>(player_)](bool) {
                          if (const auto alive = player.lock())
                              alive->play();
                      });
}

void EditorPreview::stop() {
    if (player_)
        player_->pause();
    if (engine_)
        engine_->stopChoreography();
}

double EditorPreview::step(double playhead, double songDuration) {
    if (player_) {
        const double time = player_->currentTime();
        // An unusable player time leaves the playhead where it was for this step.
        if (std::isfinite(time) && time >= 0)
            playhead = time;
    } else {
        playhead += stepSeconds;
    }
    // Loops at the end: with a duration of 10, a playhead of 10.02 becomes 0. The engine is
    // updated afterwards, so it sees 0 and not the overshoot.
    if (playhead >= songDuration) {
        playhead = 0;
        if (player_) {
            player_->seek(0, MediaPlayer::SeekTolerance::Zero);
            player_->play();
        }
    }
    if (engine_)
        engine_->updateChoreography(playhead);
    return playhead;
}

void EditorPreview::seek(double time, bool isPlaying, const Choreography& choreography) {
    if (player_)
        player_->seek(time, MediaPlayer::SeekTolerance::Zero);
    // During playback the next step() moves the engine. While paused nothing else would, so the
    // engine is started if needed and moved to the new time here.
    if (isPlaying || !engine_)
        return;
    if (!engine_->isActive())
        engine_->startChoreography(choreography, *effectManager_);
    engine_->updateChoreography(time);
}

void EditorPreview::restartChoreography(const Choreography& choreography) {
    if (!engine_)
        return;
    // Stopping first makes the engine begin again with the edited choreography in place of the one
    // it was given earlier.
    engine_->stopChoreography();
    engine_->startChoreography(choreography, *effectManager_);
}

void EditorPreview::setVolume(double volume) {
    if (player_)
        player_->setVolume(float(volume));
}

// Pauses first, then empties and drops the player, and ends file access last, once the player and
// the texture source have been let go. The null checks and the flag make a second call, such as
// the destructor's, do nothing.
void EditorPreview::release() {
    stop();
    if (player_)
        player_->replaceCurrentItem(nullptr);
    player_.reset();
    textureSource_.reset();
    awaitedShader_.clear();
    engine_.reset();
    if (holdsFileAccess_) {
        Bookmark::stopAccessing(resolvedUrl_);
        holdsFileAccess_ = false;
    }
}
