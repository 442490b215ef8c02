/*
 * Writes the three envelope numbers to a JSON object and reads them back under the same keys, so a
 * renamed key must change in both directions; no range is checked here.
 */
#include "triggers/EffectEnvelope.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"

QJsonObject EffectEnvelope::toJson() const {
    return {{QStringLiteral("attack"), jsonDouble(attack)},
            {QStringLiteral("sustain"), jsonDouble(sustain)},
            {QStringLiteral("release"), jsonDouble(release)}};
}

EffectEnvelope EffectEnvelope::fromJson(const JsonReader& reader) {
    EffectEnvelope envelope;
    envelope.attack = reader.number(QStringLiteral("attack"));
    envelope.sustain = reader.number(QStringLiteral("sustain"));
    envelope.release = reader.number(QStringLiteral("release"));
    return envelope;
}
