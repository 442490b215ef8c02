#pragma once

#include <QJsonObject>

class JsonReader;

// One point of a parameter curve: the value a parameter takes at a position within its event
// (0 at the event's start, 1 at its end). The song editor keeps both within 0…1; the record
// checks neither.
struct Keyframe {
    double position = 0;
    float value = 0;

    QJsonObject toJson() const;
    static Keyframe fromJson(const JsonReader& reader);
};
