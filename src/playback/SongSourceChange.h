#pragma once

#include "sources/GeneratorType.h"

#include <QString>
#include <QUrl>

#include <variant>

// The new source handed to a song's source change: a video file, a built-in generator, or a
// custom generator kernel shown under a display name.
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

    std::variant<Video, BuiltInGenerator, CustomGenerator> source;
};
