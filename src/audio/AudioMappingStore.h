#pragma once

#include "audio/AudioMapping.h"
#include "audio/AudioMappingListReader.h"

#include <QList>
#include <QString>

#include <optional>

class UserDefaults;

// The audio mappings in the settings store, as one JSON list. Loading keeps every readable
// mapping; when some of the stored value could not be read, the value as it was is first copied
// aside under its own key, so that the next save does not lose it for good.
class AudioMappingStore {
public:
    static inline const QString key = QStringLiteral("AudioReactiveEngine.mappings.v1");
    static inline const QString unreadableKey =
        QStringLiteral("AudioReactiveEngine.mappings.v1.unreadable");

    explicit AudioMappingStore(UserDefaults& store) : store_(store) {}

    // The list as JSON, as it is stored and exported: a compact array.
    static QByteArray encode(const QList<AudioMapping>& mappings);
    // A stored or exported list, element by element (see AudioMappingListReader); bytes that
    // are not a JSON array give no mappings and one note.
    static AudioMappingListReader::Result decode(const QByteArray& bytes);

    // The stored mappings, or nothing when none are stored.
    std::optional<QList<AudioMapping>> load();
    void save(const QList<AudioMapping>& mappings);

private:
    UserDefaults& store_;
};
