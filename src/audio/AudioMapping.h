#pragma once

#include "audio/AudioBand.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

class JsonReader;

// Ties one effect parameter to one band of the live audio levels. Told apart by `id`.
struct AudioMapping {
    QUuid id = QUuid::createUuid();
    QString parameterID;
    AudioBand band = AudioBand::rms;
    float sensitivity = 1.0f; // multiplier of the band level
    float smoothing = 0.2f;   // share of the previous value kept per buffer

    QJsonObject toJson() const;
    static AudioMapping fromJson(const JsonReader& reader);
};
