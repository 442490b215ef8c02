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

    static constexpr double slowestBpm = 1;
    static constexpr double fastestBpm = 999;
    // A tempo kept within 1…999 beats per minute; none for 0, below 0 or not a number (a bar
    // grid needs beats of some length).
    static std::optional<double> saneBpm(double bpm);

    QJsonObject toJson() const;
    // A stored tempo is kept within 1…999 (0 or below: none) and a bar of fewer than one beat
    // becomes 4 beats.
    static Choreography fromJson(const JsonReader& reader);
};
