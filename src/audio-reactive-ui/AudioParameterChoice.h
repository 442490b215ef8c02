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
    QString effectID; // the effect the parameter belongs to

    static QList<AudioParameterChoice> of(const EffectManager& effects);
    // The name of the parameter among the choices, or its id when no effect offers it.
    static QString nameOf(const QString& parameterID, const QList<AudioParameterChoice>& choices);
    // The effect the parameter belongs to among the choices; empty when no effect offers it.
    static QString effectOf(const QString& parameterID, const QList<AudioParameterChoice>& choices);
};
