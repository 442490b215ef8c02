#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class JsonReader;

// A saved copy of the effect settings: for each effect its switch and parameter values. A
// captured snapshot lists all built-in effects in their fixed order; one read from a document
// may list an effect twice, and restoring applies the entries in list order.
struct EffectStateSnapshot {
    struct EffectState {
        QString effectID;
        bool isOn = false;
        QMap<QString, float> parameterValues; // parameter ID → value

        QJsonObject toJson() const;
        static EffectState fromJson(const JsonReader& reader);
    };

    QList<EffectState> effects;

    QJsonObject toJson() const;
    static EffectStateSnapshot fromJson(const JsonReader& reader);
};
