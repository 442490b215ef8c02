#pragma once

#include "triggers/MidiEffectVelocityMode.h"

#include <QJsonObject>
#include <QUuid>

class JsonReader;

// Ties a MIDI note to the preset it fires.
struct MidiEffectMapping {
    QUuid id = QUuid::createUuid();
    int note = 0;
    QUuid presetID;
    MidiEffectVelocityMode velocityMode = MidiEffectVelocityMode::fixed;

    bool operator==(const MidiEffectMapping&) const = default;

    QJsonObject toJson() const;
    static MidiEffectMapping fromJson(const JsonReader& reader);
};
