/*
 * Derives a song's names and kernel from its source fields and converts the song to and from its
 * stored form. The three generator fields are not exclusive, so the order in which a method tests
 * them decides which one counts: a built-in generator goes before a custom one, and that before a
 * shader, except in playedName. toJson and fromJson must agree on the keys, and a field added to
 * one needs its counterpart in the other to survive saving and loading.
 */
#include "playback/Song.h"

#include "platform/JsonReader.h"
#include "platform/LogText.h"
#include "platform/UrlPaths.h"
#include "platform/Uuid.h"

QUrl Song::unknownUrl() {
    return QUrl(QStringLiteral("corvanel://unknown"));
}

bool Song::isGeneratorSong() const {
    return generatorType || customGeneratorKernelName || isfShaderName;
}

QString Song::displayName() const {
    if (generatorType)
        return ::displayName(*generatorType);
    if (customGeneratorKernelName)
        return name.isEmpty() ? *customGeneratorKernelName : name;
    if (isfShaderName)
        return name.isEmpty() ? *isfShaderName : name;
    return lastPathComponent(url);
}

QString Song::playedName(bool drawsShader) const {
    // The shader is tested before the generator fields here, the reverse of displayName. A song
    // with both a shader and a built-in generator is named after the shader when it is drawn, and
    // after the generator otherwise.
    if (isfShaderName && drawsShader)
        return name.isEmpty() ? *isfShaderName : name;
    return displayName();
}

QString Song::loggedName() const {
    return LogText::shortened(name, LogText::longestName);
}

std::optional<QString> Song::generatorKernelName() const {
    // A song that also names a shader still gives its generator's kernel.
    if (generatorType)
        return rawValue(*generatorType);
    return customGeneratorKernelName;
}

QJsonObject Song::toJson() const {
    QJsonObject object{{QStringLiteral("id"), uuidString(id)},
                       {QStringLiteral("note"), note},
                       {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
                       {QStringLiteral("isLooping"), isLooping},
                       {QStringLiteral("name"), name}};
    if (choreography)
        object.insert(QStringLiteral("choreography"), choreography->toJson());
    if (effectState)
        object.insert(QStringLiteral("effectState"), effectState->toJson());
    if (stopNote)
        object.insert(QStringLiteral("stopNote"), *stopNote);
    if (generatorType)
        object.insert(QStringLiteral("generatorType"), rawValue(*generatorType));
    if (customGeneratorKernelName)
        object.insert(QStringLiteral("customGeneratorKernelName"), *customGeneratorKernelName);
    if (isfShaderName)
        object.insert(QStringLiteral("isfShaderName"), *isfShaderName);
    return object;
}

Song Song::fromJson(const JsonReader& reader) {
    Song song;
    song.id = reader.uuid(QStringLiteral("id"));
    song.note = reader.integer(QStringLiteral("note"));
    song.name = reader.string(QStringLiteral("name"));
    // A missing URL becomes the placeholder, so a loaded song without one does not carry an empty
    // URL.
    song.url = reader.optionalUrl(QStringLiteral("url")).value_or(unknownUrl());
    song.isLooping = reader.optionalBoolean(QStringLiteral("isLooping")).value_or(false);
    song.choreography =
        reader.optionalObject(QStringLiteral("choreography"), &Choreography::fromJson);
    song.effectState =
        reader.optionalObject(QStringLiteral("effectState"), &EffectStateSnapshot::fromJson);
    song.stopNote = reader.optionalInteger(QStringLiteral("stopNote"));
    song.generatorType = reader.optionalEnumeration<GeneratorType>(QStringLiteral("generatorType"));
    song.customGeneratorKernelName =
        reader.optionalString(QStringLiteral("customGeneratorKernelName"));
    song.isfShaderName = reader.optionalString(QStringLiteral("isfShaderName"));
    // Older documents marked a song that its own note stops; an explicit stop note wins.
    const bool isToggleMode =
        reader.optionalBoolean(QStringLiteral("isToggleMode")).value_or(false);
    // With note 60 and no stop note, the song stops on 60; a stored stop note of 62 stays. toJson
    // writes only the stop note, so the old mark is gone after the next save.
    if (isToggleMode && !song.stopNote)
        song.stopNote = song.note;
    return song;
}
