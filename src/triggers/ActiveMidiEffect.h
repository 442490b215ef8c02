#pragma once

#include "triggers/MidiEffectPreset.h"

#include <QUuid>

// One running firing of a MIDI effect preset, with the envelope that shapes it. It keeps its
// own copy of the preset, so editing or deleting the preset does not change it. Times are
// seconds on the host clock; `elapsed` is the time since `startTime`.
struct ActiveMidiEffect {
    QUuid id = QUuid::createUuid();
    QUuid presetID;
    MidiEffectPreset preset;
    float velocityScale = 1; // level multiplier from the note's velocity
    double startTime = 0;
    bool isReleasing = false;       // set when the release began before the preset's own end
    double releaseStartElapsed = 0; // elapsed time at which that release began

    // The shortest duration the phase runs over.
    static constexpr double minimumPhaseDuration = 0.001;

    // The envelope's level (0 … sustain) at the elapsed time, before the velocity scale:
    //  - released: falls from the sustain level to 0 over the release time;
    //  - a held toggle: the attack ramp, then the sustain level;
    //  - a one-shot: the attack ramp, then the sustain level until the release ramp that ends
    //    at its duration (the ramp starts at once when the release is longer than the
    //    duration).
    double level(double elapsed) const;
    // The level scaled by the velocity.
    float intensity(double elapsed) const;
    // How far through its duration the effect is, 0 … 1, in both modes.
    float phase(double elapsed) const;
    // Released and past its release time, or a one-shot past its duration; a held toggle never
    // expires.
    bool isExpired(double elapsed) const;
    // Starts the release at the elapsed time.
    void release(double elapsed);
    // Whether the effect is still to fall by a release: a held toggle, or a one-shot that has
    // not reached its own release ramp.
    bool isBeforeRelease(double elapsed) const;
};
