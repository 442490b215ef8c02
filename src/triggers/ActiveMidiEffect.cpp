/*
 * Computes the strength and progress of one firing purely from the elapsed time passed in. Only
 * release changes the object; it moves level and isExpired onto the early-release branch.
 */
#include "triggers/ActiveMidiEffect.h"

#include <algorithm>

namespace {

// Level falling from `sustain` to 0 over `release` seconds, `sinceRelease` seconds into it.
double releaseLevel(double sustain, double release, double sinceRelease) {
    // Without a release time the level drops at once, and the division below is avoided.
    if (release <= 0)
        return 0;
    // The cap keeps the level from going below 0 after the release has ended.
    return sustain * (1 - std::min(sinceRelease / release, 1.0));
}

} // namespace

double ActiveMidiEffect::level(double elapsed) const {
    const EffectEnvelope& envelope = preset.envelope;
    const double sustain = envelope.sustain;
    if (isReleasing)
        return releaseLevel(sustain, envelope.release, elapsed - releaseStartElapsed);
    // The attack comes first in both modes, even where it overlaps a one-shot's release.
    if (envelope.attack > 0 && elapsed < envelope.attack)
        return sustain * elapsed / envelope.attack;
    if (preset.mode == MidiEffectTriggerMode::toggle)
        return sustain;
    // With duration 0.5, release 0.4 and sustain 1, the fall starts at 0.1; at 0.3 the level is 1
    // × (1 − 0.2 / 0.4) = 0.5.
    const double releaseStart = std::max(preset.duration - envelope.release, 0.0);
    if (elapsed < releaseStart)
        return sustain;
    return releaseLevel(sustain, envelope.release, elapsed - releaseStart);
}

float ActiveMidiEffect::intensity(double elapsed) const {
    return static_cast<float>(level(elapsed)) * velocityScale;
}

float ActiveMidiEffect::phase(double elapsed) const {
    // The minimum avoids a division by zero for a preset without a duration.
    const double duration = std::max(preset.duration, minimumPhaseDuration);
    return static_cast<float>(std::min(elapsed / duration, 1.0));
}

bool ActiveMidiEffect::isExpired(double elapsed) const {
    if (isReleasing)
        return elapsed - releaseStartElapsed >= preset.envelope.release;
    return preset.mode == MidiEffectTriggerMode::oneShot && elapsed >= preset.duration;
}

void ActiveMidiEffect::release(double elapsed) {
    isReleasing = true;
    releaseStartElapsed = elapsed;
}

bool ActiveMidiEffect::isBeforeRelease(double elapsed) const {
    if (isReleasing)
        return false;
    if (preset.mode == MidiEffectTriggerMode::toggle)
        return true;
    // Must stay the same release start as in level, or the two would disagree about when the fall
    // begins.
    return elapsed < std::max(preset.duration - preset.envelope.release, 0.0);
}
