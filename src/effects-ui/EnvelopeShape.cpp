/*
 * Samples an envelope as a polyline: timeSpan sets the time axis, level gives the height at a
 * time, and envelopePoints maps both to canvas coordinates.
 */
#include "effects-ui/EnvelopeShape.h"

#include <algorithm>

double EnvelopeShape::timeSpan(const EffectEnvelope& envelope) {
    return std::max(envelope.attack + shownSustain + envelope.release, 0.001);
}

float EnvelopeShape::level(const EffectEnvelope& envelope, double time) {
    const auto attack = float(envelope.attack);
    const auto sustain = float(envelope.sustain);
    const auto release = float(envelope.release);
    const auto t = float(time);
    // Attack 0.1 and release 0.3 give a span of 0.9, so the release starts at 0.6 and at 0.75 half
    // the sustain level is left.
    const float releaseStart = std::max(float(timeSpan(envelope)) - release, 0.0f);
    if (attack > 0 && t < attack)
        return t / attack * sustain;
    if (t < releaseStart)
        return sustain;
    if (release > 0)
        return (1 - std::min((t - releaseStart) / release, 1.0f)) * sustain;
    return 0;
}

QList<QPointF> EnvelopeShape::envelopePoints(const EffectEnvelope& envelope, qreal width,
                                             qreal height) {
    const double span = timeSpan(envelope);
    const int last = pointCount - 1;
    QList<QPointF> points;
    points.reserve(pointCount);
    for (int i = 0; i <= last; ++i) {
        const float value = level(envelope, span * i / last);
        // y grows downward: at height 60 level 1 lies at y 4 and level 0 at y 60.
        points.append({width * i / last, height - (height - topMargin) * value});
    }
    return points;
}
