#pragma once

#include <QList>
#include <QString>

class EffectManager;

// The effect parameters an audio mapping can drive, as the audio-reactive panel offers and names
// them: every parameter of every effect, effects in category order, each named "<effect> →
// <parameter>".
struct AudioParameterChoice {
    QString id;
    QString displayName;

    static QList<AudioParameterChoice> of(const EffectManager& effects);
    // The name of the parameter among the choices, or its id when no effect offers it.
    static QString nameOf(const QString& parameterID, const QList<AudioParameterChoice>& choices);
};
