#pragma once

#include "triggers/Keyframe.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// How one parameter moves during a choreography event. `id` is the parameter ID ("colorwash.hue")
// and also the curve's identity within its event. The keyframes are kept in ascending order of
// position by the song editor; reading a document neither sorts nor checks them.
struct ParameterCurve {
    QString id;
    QList<Keyframe> keyframes;

    // The curve's value `elapsed` seconds into an event of `duration` seconds: linear between
    // neighbouring keyframes, holding the first and last values outside them. Never fails.
    float value(double elapsed, double duration) const;

    QJsonObject toJson() const;
    static ParameterCurve fromJson(const JsonReader& reader);
};
