/*
 * Turns a preset with its nested layers and envelope into one JSON object and back. Layers and
 * envelope are converted by their own types, so a change to their format belongs there.
 */
#include "triggers/MidiEffectPreset.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"
#include "platform/Uuid.h"

#include <QJsonArray>

QJsonObject MidiEffectPreset::toJson() const {
    QJsonArray layers;
    // The array keeps the layers in list order.
    for (const MidiEffectLayer& layer : effectLayers)
        layers.append(layer.toJson());
    return {{QStringLiteral("id"), uuidString(id)},
            {QStringLiteral("name"), name},
            {QStringLiteral("effectLayers"), layers},
            {QStringLiteral("mode"), rawValue(mode)},
            {QStringLiteral("duration"), jsonDouble(duration)},
            {QStringLiteral("envelope"), envelope.toJson()}};
}

MidiEffectPreset MidiEffectPreset::fromJson(const JsonReader& reader) {
    // The stored id replaces the random default, so mappings that name the preset by id still find
    // it after loading.
    MidiEffectPreset preset;
    preset.id = reader.uuid(QStringLiteral("id"));
    preset.name = reader.string(QStringLiteral("name"));
    preset.effectLayers = reader.list(QStringLiteral("effectLayers"), &MidiEffectLayer::fromJson);
    preset.mode = reader.enumeration<MidiEffectTriggerMode>(QStringLiteral("mode"));
    preset.duration = reader.number(QStringLiteral("duration"));
    preset.envelope = reader.object(QStringLiteral("envelope"), &EffectEnvelope::fromJson);
    return preset;
}
