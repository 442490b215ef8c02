/*
 * Turns a project into JSON bytes and back. Writing goes from encode through toJson, which has
 * each record describe itself; reading goes from decode through a JsonReader to fromJson, which
 * builds the records again. Both directions must use the same key names.
 */
#include "playback/ProjectFile.h"

#include "platform/JsonReader.h"
#include "platform/JsonText.h"

#include <QJsonArray>

namespace {

template <class Record> QJsonArray jsonArray(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

QJsonObject ProjectFile::toJson() const {
    QJsonObject object{{QStringLiteral("version"), version},
                       {QStringLiteral("songs"), jsonArray(songs)}};
    // Tests presence, not size: an empty list is written as an empty array, while an absent one
    // gets no key.
    if (audioMappings)
        object.insert(QStringLiteral("audioMappings"), jsonArray(*audioMappings));
    if (midiEffectPresets)
        object.insert(QStringLiteral("midiEffectPresets"), jsonArray(*midiEffectPresets));
    if (midiEffectMappings)
        object.insert(QStringLiteral("midiEffectMappings"), jsonArray(*midiEffectMappings));
    return object;
}

QString ProjectFile::songLimitText() {
    // Worded to follow a semicolon inside a longer sentence, hence the small first letter and no
    // full stop.
    return QStringLiteral("a project may have at most %1 (32 for each of the 128 notes)")
        .arg(mostSongs);
}

ProjectFile ProjectFile::fromJson(const JsonReader& reader) {
    ProjectFile project;
    // Replaces the default with the file's own number, so encoding this same object again would
    // write that number, not currentVersion.
    project.version = reader.integer64(QStringLiteral("version"));
    const qsizetype songCount = reader.listSize(QStringLiteral("songs"));
    // Exactly 4096 songs pass; 4097 throw.
    if (songCount > mostSongs)
        throw DecodingError(
            QStringLiteral("The project has %1 songs; %2.").arg(songCount).arg(songLimitText()));
    project.songs = reader.list(QStringLiteral("songs"), &Song::fromJson);
    project.audioMappings =
        reader.optionalList(QStringLiteral("audioMappings"), &AudioMapping::fromJson);
    project.midiEffectPresets =
        reader.optionalList(QStringLiteral("midiEffectPresets"), &MidiEffectPreset::fromJson);
    project.midiEffectMappings =
        reader.optionalList(QStringLiteral("midiEffectMappings"), &MidiEffectMapping::fromJson);
    return project;
}

QByteArray ProjectFile::encode() const {
    return indentedJson(toJson());
}

ProjectFile ProjectFile::decode(const QByteArray& bytes) {
    return fromJson(JsonReader(JsonReader::parseObject(bytes)));
}
