#pragma once

#include "platform/media/AudioSink.h"

#include <QString>
#include <QUrl>

#include <memory>

class ChoreographyEngine;
class EffectManager;
class GeneratorSources;
class MediaPlayer;
class TextureSource;
class UserDefaults;
struct Choreography;
struct Song;

// The song editor's private playback of its song: an effect manager, a choreography engine and,
// by the kind of song, a generator source or a media player with its picture source, all its
// own. Nothing it does reaches the decks, the application's effects or the output. The editor's
// model drives it from its 1/30 s clock. Main thread.
class EditorPreview {
public:
    // A generator song draws what it draws on the decks (its built-in generator, its custom
    // kernel's program, its ISF shader); a video song plays its file (the bookmark's, when it
    // resolves). A song without either has no picture. `audioSinks` makes the player's sound
    // output (none: the real one).
    EditorPreview(const Song& song, UserDefaults& store, const AudioSinkFactory& audioSinks,
                  const GeneratorSources& generators);
    ~EditorPreview();
    EditorPreview(const EditorPreview&) = delete;
    EditorPreview& operator=(const EditorPreview&) = delete;

    const std::shared_ptr<EffectManager>& effectManager() const { return effectManager_; }
    // Null after release().
    ChoreographyEngine* engine() const { return engine_.get(); }
    // The picture the preview panel draws through effectManager(); null without one.
    const std::shared_ptr<TextureSource>& textureSource() const { return textureSource_; }
    // The ISF file whose program is still being loaded or compiled for the picture; empty when
    // none. Once it is finished, makeGeneratorPicture() makes the picture.
    const QString& awaitedShader() const { return awaitedShader_; }
    void makeGeneratorPicture(const Song& song, const GeneratorSources& generators);
    // Present for a video song until release().
    MediaPlayer* player() const { return player_.get(); }

    // Starts the choreography and, with a player, plays from `playhead` once the player is there.
    void start(const Choreography& choreography, double playhead);
    // Pauses the player and returns the effects to their state before the start.
    void stop();
    // One step of the clock while playing: the new playhead (the player's time, or 1/30 s on),
    // back to 0 at the song's end, and the choreography applied there.
    double step(double playhead, double songDuration);
    // Moves the player; a paused preview shows the choreography's state at `time` at once.
    void seek(double time, bool isPlaying, const Choreography& choreography);
    // The edited choreography from the next step on.
    void restartChoreography(const Choreography& choreography);
    void setVolume(double volume);
    // Stops and lets go of the player, the picture and the engine, and ends the file access.
    void release();

    static constexpr double stepSeconds = 1.0 / 30;

private:
    std::shared_ptr<EffectManager> effectManager_;
    std::unique_ptr<ChoreographyEngine> engine_;
    std::shared_ptr<MediaPlayer> player_;
    std::shared_ptr<TextureSource> textureSource_;
    QString awaitedShader_;
    QUrl resolvedUrl_;
    bool holdsFileAccess_ = false;
};
