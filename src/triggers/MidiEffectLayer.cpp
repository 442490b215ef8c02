/*
 * Converts a preset's layer to and from JSON; the parameter values are handed over as one map, and
 * the stored id replaces the random one a new layer gets.
 */
#include "triggers/MidiEffectLayer.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"
#include "platform/Uuid.h"

QJsonObject MidiEffectLayer::toJson() const {
    return {{QStringLiteral("id"), uuidString(id)},
            {QStringLiteral("effectID"), effectID},
            {QStringLiteral("parameterValues"), jsonFloatMap(parameterValues)}};
}

MidiEffectLayer MidiEffectLayer::fromJson(const JsonReader& reader) {
    MidiEffectLayer layer;
    layer.id = reader.uuid(QStringLiteral("id"));
    layer.effectID = reader.string(QStringLiteral("effectID"));
    layer.parameterValues = reader.floatMap(QStringLiteral("parameterValues"));
    return layer;
}
