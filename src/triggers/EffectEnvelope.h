#pragma once

#include <QJsonObject>

class JsonReader;

// The attack, sustain and release of a fired MIDI effect.
struct EffectEnvelope {
    double attack = 0;  // seconds from 0 to the sustain level; 0 is no ramp
    double sustain = 1; // the level held (1 = full)
    double release = 0; // seconds from the sustain level down to 0

    bool operator==(const EffectEnvelope&) const = default;

    QJsonObject toJson() const;
    static EffectEnvelope fromJson(const JsonReader& reader);
};
