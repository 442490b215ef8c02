#include "triggers/ParameterCurve.h"

#include "platform/JsonReader.h"

#include <QJsonArray>

float ParameterCurve::value(double elapsed, double duration) const {
    if (keyframes.isEmpty())
        return 0;
    if (keyframes.size() == 1)
        return keyframes.first().value;
    // Position within the event, not clamped: times outside it hold the end values below.
    const double t = duration > 0 ? elapsed / duration : 0;
    if (t <= keyframes.first().position)
        return keyframes.first().value;
    if (t >= keyframes.last().position)
        return keyframes.last().value;
    // The first pair in list order that encloses t wins, also when keyframes are out of order;
    // a time exactly on an inner keyframe belongs to the pair that ends there.
    for (qsizetype i = 0; i + 1 < keyframes.size(); ++i) {
        const Keyframe& from = keyframes.at(i);
        const Keyframe& to = keyframes.at(i + 1);
        if (from.position <= t && t <= to.position) {
            const double span = to.position - from.position;
            if (span <= 0)
                return from.value; // two keyframes on one position make a step
            const auto fraction = static_cast<float>((t - from.position) / span);
            return from.value + (to.value - from.value) * fraction;
        }
    }
    // Only a NaN time or position finds no pair.
    return keyframes.last().value;
}

QJsonObject ParameterCurve::toJson() const {
    QJsonArray points;
    for (const Keyframe& keyframe : keyframes)
        points.append(keyframe.toJson());
    return {{QStringLiteral("id"), id}, {QStringLiteral("keyframes"), points}};
}

ParameterCurve ParameterCurve::fromJson(const JsonReader& reader) {
    ParameterCurve curve;
    curve.id = reader.string(QStringLiteral("id"));
    curve.keyframes = reader.list(QStringLiteral("keyframes"), &Keyframe::fromJson);
    return curve;
}
