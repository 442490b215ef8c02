#pragma once

#include "audio/AudioMapping.h"

#include <QJsonValue>
#include <QList>
#include <QStringList>

// Reads a stored list of mappings one element at a time: an element that cannot be read is
// skipped, with a note of what was wrong, and the readable ones are kept in their order. A value
// that is not a list gives no mappings and one note.
class AudioMappingListReader {
public:
    struct Result {
        QList<AudioMapping> mappings;
        QStringList skipped;
    };

    static Result read(const QJsonValue& value);
};
