#include "triggers/Choreography.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"

#include <QJsonArray>

QJsonObject Choreography::toJson() const {
    QJsonArray timeline;
    for (const ChoreographyEvent& event : events)
        timeline.append(event.toJson());
    QJsonObject object{{QStringLiteral("events"), timeline},
                       {QStringLiteral("beatsPerBar"), beatsPerBar}};
    if (bpm)
        object.insert(QStringLiteral("bpm"), jsonDouble(*bpm));
    return object;
}

Choreography Choreography::fromJson(const JsonReader& reader) {
    Choreography choreography;
    choreography.events = reader.list(QStringLiteral("events"), &ChoreographyEvent::fromJson);
    choreography.bpm = reader.optionalNumber(QStringLiteral("bpm"));
    choreography.beatsPerBar = reader.integer(QStringLiteral("beatsPerBar"));
    return choreography;
}
