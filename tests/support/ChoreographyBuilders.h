#pragma once

#include "triggers/Choreography.h"

#include <utility>

// Short ways to write the choreographies that tests play or edit.
namespace ChoreographyBuilders {

// An event of the effect from `startTime` for `duration` seconds, with the curves given.
inline ChoreographyEvent event(const QString& effectID, double startTime, double duration,
                               QList<ParameterCurve> curves = {}) {
    ChoreographyEvent event;
    event.effectID = effectID;
    event.startTime = startTime;
    event.duration = duration;
    event.parameterCurves = std::move(curves);
    return event;
}

// A choreography of the events, without a tempo.
inline Choreography choreography(QList<ChoreographyEvent> events) {
    Choreography choreography;
    choreography.events = std::move(events);
    return choreography;
}

} // namespace ChoreographyBuilders
