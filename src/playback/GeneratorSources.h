#pragma once

#include "platform/HostClock.h"

#include <memory>

class TextureSource;
struct PlaybackLinks;
struct Song;

// The pictures of generator songs, made the same way wherever a song is shown: on the decks and
// in the song editor's preview. An ISF song draws its shader when the ISF shader library gives a
// scene for it (also one that did not compile, which draws nothing); otherwise the song draws its
// generator's kernel, if it has one. A kernel the custom shader manager lists is drawn by its
// program alone (nothing when it did not compile), even when it shares a built-in generator's
// name; any other custom kernel is drawn by its name.
class GeneratorSources {
public:
    // Over the libraries the links name (either may be missing).
    explicit GeneratorSources(const PlaybackLinks& links);
    // Without libraries: built-in generators, and custom kernels by name.
    static const GeneratorSources& withoutLibraries();

    // The song's picture source on the clock; none when it has nothing to make its pictures
    // with (a video song, or an ISF song whose shader the library does not give).
    std::shared_ptr<TextureSource> makeSource(const Song& song,
                                              const Clock& clock = HostClock::shared()) const;

private:
    const PlaybackLinks& links_;
};
