#pragma once

#include "audio/AudioBand.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

class JsonReader;

// Ties one effect parameter to one band of the live audio levels. Told apart by `id`.
// Reading keeps sensitivity and smoothing within the ranges the controls offer: a smoothing of
// 1 or more would make the smoothed value run away from its target instead of toward it.
struct AudioMapping {
    static constexpr float minimumSensitivity = 0.1f;
    static constexpr float maximumSensitivity = 3.0f;
    static constexpr float maximumSmoothing = 0.95f;

    QUuid id = QUuid::createUuid();
    QString parameterID;
    AudioBand band = AudioBand::rms;
    float sensitivity = 1.0f; // multiplier of the band level
    float smoothing = 0.2f;   // share of the previous value kept per buffer

    QJsonObject toJson() const;
    static AudioMapping fromJson(const JsonReader& reader);
};
