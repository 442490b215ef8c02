#pragma once

#include "audio/AudioMapping.h"
#include "playback/Song.h"
#include "triggers/MidiEffectMapping.h"
#include "triggers/MidiEffectPreset.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The project document: the setlist, and the collections that travel with it. An absent
// collection means the document carries none (loading it leaves the program's own list alone);
// an empty one is a present, empty collection.
struct ProjectFile {
    // Every document written has this version. Reading accepts any number: older documents are
    // read by the records' own defaults and legacy rules.
    static constexpr qint64 currentVersion = 4;
    // The most songs a project (a bundle's too) may hold: 32 for each of the 128 notes, far
    // beyond any show. A document with more is refused whole before any song is read: every
    // song costs the setlist, its bookmarks and each view that lists it, while a file of a few
    // megabytes can name hundreds of thousands.
    static constexpr qsizetype mostSongs = 32 * 128;
    // The limit in the words of every refusal that cites it, the load's and the setlist's: "a
    // project may have at most 4096 (32 for each of the 128 notes)".
    static QString songLimitText();

    qint64 version = currentVersion;
    QList<Song> songs;
    std::optional<QList<AudioMapping>> audioMappings;
    std::optional<QList<MidiEffectPreset>> midiEffectPresets;
    std::optional<QList<MidiEffectMapping>> midiEffectMappings;

    QJsonObject toJson() const;
    static ProjectFile fromJson(const JsonReader& reader);

    // The file's bytes: pretty-printed JSON with sorted keys. Throws EncodingError for a number
    // that JSON cannot hold.
    QByteArray encode() const;
    // Reads a whole file, all or nothing: throws DecodingError for bytes that are not a JSON
    // object, for any fault in the document, and for more songs than mostSongs.
    static ProjectFile decode(const QByteArray& bytes);
};
