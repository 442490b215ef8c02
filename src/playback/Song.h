#pragma once

#include "playback/ClipState.h"
#include "render/EffectStateSnapshot.h"
#include "sources/GeneratorType.h"
#include "triggers/Choreography.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One entry of the setlist: what a note starts, where its picture comes from, whether it loops,
// which note stops it, the choreography that plays along and the effect settings saved for it.
//
// A song is a generator song when any of `generatorType`, `customGeneratorKernelName` or
// `isfShaderName` is present (an empty text counts as present); otherwise it is a video song and
// `url` names its file. Songs are told apart by `id` alone; there is no equality.
struct Song {
    QUuid id = QUuid::createUuid();
    int note = 0; // the MIDI note that triggers the song; the record does not check the range
    QUrl url;     // the video file, or a "corvanel://generator/…" placeholder
    bool isLooping = false;
    std::optional<QByteArray> bookmarkData; // the file's bookmark, held while running; not stored
    QString name;
    std::optional<Choreography> choreography;
    std::optional<EffectStateSnapshot> effectState;
    std::optional<int> stopNote;
    std::optional<GeneratorType> generatorType;
    std::optional<QString> customGeneratorKernelName;
    std::optional<QString> isfShaderName;
    ClipState state = ClipState::idle; // not stored

    // The URL of a song stored without one.
    static QUrl unknownUrl();

    bool isGeneratorSong() const;
    // The name by which the event log, the setlist and the editors show the song: a built-in
    // generator's display name; a custom or ISF song's name, or its kernel or shader name when
    // the name is empty; a video song's file name with extension (its `name` is not used).
    QString displayName() const;
    // The name by which the event log tells of the song's plays and failures: what it plays,
    // named as displayName names it. An ISF song plays its shader before any generator it also
    // names, so it is named by its name, or its shader's name when that is empty; only when the
    // shader is not drawn (the shader library does not list it and the generator plays in its
    // place) is it named as displayName names it.
    QString playedName(bool drawsShader = true) const;
    // The name as log lines carry it: a long one keeps its start and end only.
    QString loggedName() const;
    // The compute kernel of a built-in or custom generator song: the generator's raw value, else
    // the custom kernel name, else none (an ISF song has no kernel).
    std::optional<QString> generatorKernelName() const;

    // The stored form: keys sorted by the writer, absent optional fields left out, the bookmark
    // and the state never written.
    QJsonObject toJson() const;
    // Reads the stored form; the bookmark is absent and the state idle afterwards.
    static Song fromJson(const JsonReader& reader);
};
