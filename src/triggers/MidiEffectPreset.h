#pragma once

#include "triggers/EffectEnvelope.h"
#include "triggers/MidiEffectLayer.h"
#include "triggers/MidiEffectTriggerMode.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

// A visual effect that a note can fire: its layers, how it runs, how long, and its envelope.
struct MidiEffectPreset {
    QUuid id = QUuid::createUuid();
    QString name;
    QList<MidiEffectLayer> effectLayers;
    MidiEffectTriggerMode mode = MidiEffectTriggerMode::oneShot;
    double duration = 0; // seconds
    EffectEnvelope envelope;

    bool operator==(const MidiEffectPreset&) const = default;

    QJsonObject toJson() const;
    static MidiEffectPreset fromJson(const JsonReader& reader);
};
