/*
 * Maps a curve point to a JSON object and back, handling the position as a double and the value as
 * a float.
 */
#include "triggers/Keyframe.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"

QJsonObject Keyframe::toJson() const {
    return {{QStringLiteral("position"), jsonDouble(position)},
            {QStringLiteral("value"), jsonFloat(value)}};
}

Keyframe Keyframe::fromJson(const JsonReader& reader) {
    Keyframe keyframe;
    keyframe.position = reader.number(QStringLiteral("position"));
    keyframe.value = reader.floatNumber(QStringLiteral("value"));
    return keyframe;
}
