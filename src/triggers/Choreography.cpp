/*
 * Converts a song's effect timeline to and from JSON, correcting an unusable tempo or bar length
 * on loading.
 */
#include "triggers/Choreography.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"

#include <QJsonArray>

#include <algorithm>

std::optional<double> Choreography::saneBpm(double bpm) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too. Above 0
    // the value is clamped: 0.5 becomes 1 and 1500 becomes 999.
    if (!(bpm > 0))
        return std::nullopt;
    return std::clamp(bpm, slowestBpm, fastestBpm);
}

QJsonObject Choreography::toJson() const {
    QJsonArray timeline;
    for (const ChoreographyEvent& event : events)
        timeline.append(event.toJson());
    QJsonObject object{{QStringLiteral("events"), timeline},
                       {QStringLiteral("beatsPerBar"), beatsPerBar}};
    // Without a tempo the key is left out.
    if (bpm)
        object.insert(QStringLiteral("bpm"), jsonDouble(*bpm));
    return object;
}

Choreography Choreography::fromJson(const JsonReader& reader) {
    Choreography choreography;
    choreography.events = reader.list(QStringLiteral("events"), &ChoreographyEvent::fromJson);
    if (const auto bpm = reader.optionalNumber(QStringLiteral("bpm")))
        choreography.bpm = saneBpm(*bpm);
    choreography.beatsPerBar = reader.integer(QStringLiteral("beatsPerBar"));
    if (choreography.beatsPerBar < 1)
        choreography.beatsPerBar = 4;
    return choreography;
}
