/*
 * Converts a choreography event to and from a JSON object, leaving each curve to ParameterCurve;
 * both directions must use the same keys.
 */
#include "triggers/ChoreographyEvent.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"
#include "platform/Uuid.h"

#include <QJsonArray>

QJsonObject ChoreographyEvent::toJson() const {
    QJsonArray curves;
    for (const ParameterCurve& curve : parameterCurves)
        curves.append(curve.toJson());
    QJsonObject object{{QStringLiteral("id"), uuidString(id)},
                       {QStringLiteral("effectID"), effectID},
                       {QStringLiteral("startTime"), jsonDouble(startTime)},
                       {QStringLiteral("duration"), jsonDouble(duration)},
                       {QStringLiteral("parameterCurves"), curves}};
    // The key is left out when there is no label, which the optional read in fromJson matches; an
    // empty label is still written.
    if (label)
        object.insert(QStringLiteral("label"), *label);
    return object;
}

ChoreographyEvent ChoreographyEvent::fromJson(const JsonReader& reader) {
    // A new event starts with a random id, which the stored one replaces, so identity survives a
    // save and load.
    ChoreographyEvent event;
    event.id = reader.uuid(QStringLiteral("id"));
    event.effectID = reader.string(QStringLiteral("effectID"));
    event.startTime = reader.number(QStringLiteral("startTime"));
    event.duration = reader.number(QStringLiteral("duration"));
    event.parameterCurves =
        reader.list(QStringLiteral("parameterCurves"), &ParameterCurve::fromJson);
    event.label = reader.optionalString(QStringLiteral("label"));
    return event;
}
