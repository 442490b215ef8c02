#pragma once

#include "triggers/EffectEnvelope.h"

#include <QList>
#include <QPointF>

// The drawn shape of a MIDI effect envelope: the attack rising to the sustain level, half a
// second of sustain, and the release falling to 0. It is a fixed picture of the shape, not of
// a preset's timeline: the plateau is always 0.5 s, whatever the preset's duration.
class EnvelopeShape {
public:
    static constexpr int pointCount = 121;
    static constexpr double shownSustain = 0.5; // seconds
    static constexpr double topMargin = 4;      // a level of 1 lies this far below the top

    // The seconds shown: attack, the plateau and release, at least 1 ms.
    static double timeSpan(const EffectEnvelope& envelope);
    // The level at a time of the shown span, from 0 to the sustain level.
    static float level(const EffectEnvelope& envelope, double time);
    // The curve's points across a canvas of the size, left to right, evenly in time.
    static QList<QPointF> envelopePoints(const EffectEnvelope& envelope, qreal width, qreal height);
};
