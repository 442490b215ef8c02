/*
 * Converts a note mapping to and from JSON. The preset is stored by its id alone, so a mapping can
 * be read whether or not that preset exists; nothing here checks the note's range.
 */
#include "triggers/MidiEffectMapping.h"

#include "platform/JsonReader.h"
#include "platform/Uuid.h"

QJsonObject MidiEffectMapping::toJson() const {
    return {{QStringLiteral("id"), uuidString(id)},
            {QStringLiteral("note"), note},
            {QStringLiteral("presetID"), uuidString(presetID)},
            {QStringLiteral("velocityMode"), rawValue(velocityMode)}};
}

MidiEffectMapping MidiEffectMapping::fromJson(const JsonReader& reader) {
    MidiEffectMapping mapping;
    mapping.id = reader.uuid(QStringLiteral("id"));
    mapping.note = reader.integer(QStringLiteral("note"));
    mapping.presetID = reader.uuid(QStringLiteral("presetID"));
    mapping.velocityMode =
        reader.enumeration<MidiEffectVelocityMode>(QStringLiteral("velocityMode"));
    return mapping;
}
