#pragma once

#include "triggers/ParameterCurve.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One effect switched on over one stretch of a song, with the curves of the parameters it
// drives. Events are told apart by `id`.
struct ChoreographyEvent {
    QUuid id = QUuid::createUuid();
    QString effectID;
    double startTime = 0; // seconds from the song's start
    double duration = 0;  // seconds
    QList<ParameterCurve> parameterCurves;
    std::optional<QString> label; // shown in the song editor

    QJsonObject toJson() const;
    static ChoreographyEvent fromJson(const JsonReader& reader);
};
