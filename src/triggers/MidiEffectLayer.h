#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUuid>

class JsonReader;

// One effect of a MIDI effect preset, with the values it gives the effect's parameters.
struct MidiEffectLayer {
    QUuid id = QUuid::createUuid();
    QString effectID;
    QMap<QString, float> parameterValues; // parameter ID → value

    bool operator==(const MidiEffectLayer&) const = default;

    QJsonObject toJson() const;
    static MidiEffectLayer fromJson(const JsonReader& reader);
};
