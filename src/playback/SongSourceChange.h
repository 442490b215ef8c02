#pragma once

#include "sources/GeneratorType.h"

#include <QString>
#include <QUrl>

#include <variant>

struct Song;

// The new source handed to a song's source change: a video file, a built-in generator, a custom
// generator kernel shown under a display name, or an ISF shader (which the setlist's menus do not
// offer: it serves to put an ISF song's source back).
struct SongSourceChange {
    struct Video {
        QUrl url;
    };
    struct BuiltInGenerator {
        GeneratorType type;
    };
    struct CustomGenerator {
        QString kernelName;
        QString displayName;
    };
    struct ISFShader {
        QString shaderName;
    };

    std::variant<Video, BuiltInGenerator, CustomGenerator, ISFShader> source;

    // The source the song has now, as the change that would give it back.
    static SongSourceChange of(const Song& song);
};
