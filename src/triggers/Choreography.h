#pragma once

#include "triggers/ChoreographyEvent.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The timeline of effect events that plays along with a song. Events may overlap in time. A
// choreography without events counts as none for playback.
struct Choreography {
    QList<ChoreographyEvent> events;
    std::optional<double> bpm; // tempo for the editor's beat grid, absent until set or detected
    int beatsPerBar = 4;

    QJsonObject toJson() const;
    static Choreography fromJson(const JsonReader& reader);
};
