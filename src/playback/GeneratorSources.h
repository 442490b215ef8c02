#pragma once

#include "platform/HostClock.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class TextureSource;
struct PlaybackLinks;
struct Song;

// The pictures of generator songs, made the same way wherever a song is shown: on the decks and
// in the song editor's preview. An ISF song draws its shader when the ISF shader library lists
// it; a shader that did not compile does not draw, and one whose program is still being loaded
// or compiled draws once the library has finished it. Otherwise the song draws its generator's
// kernel, if it has one. A kernel the custom shader manager lists is drawn by its program alone
// (nothing when it did not compile), even when it shares a built-in generator's name; any other
// custom kernel is drawn by its name.
class GeneratorSources {
public:
    // What a song's picture is made of now: its source, or the shader file it waits for, or why
    // it cannot play. All empty for a song with nothing to make its pictures with (a video song).
    struct Made {
        std::shared_ptr<TextureSource> source;
        // The ISF file being loaded or compiled for the song; ask again once it is finished.
        QString awaitedShader;
        // Why the song cannot play; its first line says what is wrong.
        std::optional<QString> problem;
        // The song's ISF shader makes the picture, is being readied for it or failed, not the
        // generator the song may name besides.
        bool drawsShader = false;
    };

    // Over the libraries the links name (either may be missing).
    explicit GeneratorSources(const PlaybackLinks& links);
    // Without libraries: built-in generators, and custom kernels by name.
    static const GeneratorSources& withoutLibraries();

    // The song's picture on the clock.
    Made makeSource(const Song& song, const Clock& clock = HostClock::shared()) const;

    // Calls `then` once, on `context`'s thread, when the ISF library has finished the shader
    // file a made picture waits for. Disconnecting the connection drops the wait.
    QMetaObject::Connection whenShaderFinished(const QString& file, const QObject* context,
                                               std::function<void()> then) const;

private:
    const PlaybackLinks& links_;
};
