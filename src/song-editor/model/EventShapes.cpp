/*
 * Computes times, lengths and keyframes from its arguments alone, apart from the effect's
 * parameter list, which it asks the manager for. Times come in as seconds, while keyframe
 * positions are fractions of the event, 0 at its start and 1 at its end.
 */
#include "song-editor/model/EventShapes.h"

#include "render/CameraPreset.h"
#include "render/EffectManager.h"
#include "render/VideoEffect.h"

#include <algorithm>
#include <cmath>

namespace EventShapes {

double snapTime(double t, bool isSnapToGrid, std::optional<double> bpm) {
    // Written as a negated comparison so that a NaN tempo is turned away too.
    if (!isSnapToGrid || !bpm || !(*bpm > 0))
        return t;
    const double beat = 60.0 / *bpm;
    // At 120 bpm a beat is 0.5 s, so 1.3 s is 2.6 beats, rounds to 3 and gives 1.5 s.
    return beat * std::round(t / beat);
}

double barLength(std::optional<double> bpm, int beatsPerBar) {
    if (bpm && *bpm > 0)
        return 60.0 / *bpm * beatsPerBar;
    return defaultEventLength;
}

double fittedDuration(double length, double songDuration, double playheadPosition) {
    // In a 60 s song, a 2 s event at 59 s gets 1 s, and at 60 s it gets 0.1 s.
    return std::min(std::max(songDuration - playheadPosition, minimumEventDuration), length);
}

double clampUnit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

float clampUnit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

void sortKeyframes(QList<Keyframe>& keyframes) {
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.position < b.position; });
}

QList<ParameterCurve>
curvesForEffect(const EffectManager* effects, const QString& effectID,
                const std::function<QList<Keyframe>(const QString& parameterID)>& keyframesFor) {
    QList<ParameterCurve> curves;
    const std::shared_ptr<VideoEffect> effect = effects ? effects->effectWithID(effectID) : nullptr;
    if (!effect)
        return curves;
    for (const EffectParameter& parameter : effect->parameters())
        curves.append({parameter.id, keyframesFor(parameter.id)});
    return curves;
}

QList<Keyframe> envelopeKeyframes(double attack, double sustain, double release, double duration,
                                  float value) {
    // Keeps the divisions by the duration below from meeting zero, a negative number or NaN.
    if (!(duration > 0))
        return {{0, value}, {1, value}};
    // Attack 1 s, sustain 0.5, release 1 s over 4 s at value 0.8 gives 0 at position 0, 0.4 at
    // 0.25 and 0.75, and 0 at 1.
    const float level = float(sustain) * value;
    QList<Keyframe> keyframes;
    if (attack > 0 && attack < duration)
        keyframes << Keyframe{0, 0} << Keyframe{attack / duration, level};
    else
        keyframes << Keyframe{0, level};
    if (!(release > 0 && release < duration)) {
        keyframes << Keyframe{1, level};
        return keyframes;
    }
    // The sustain's end, unless the attack ends there already.
    const double releaseStart = std::max(duration - release, 0.0) / duration;
    // The 0.01 margin avoids two nearly coinciding keyframes. If the ramps overlap, as with attack
    // 3 s and release 2 s over 4 s, the fall starts at the attack's end, 0.75.
    if (attack / duration + 0.01 < releaseStart)
        keyframes << Keyframe{releaseStart, level};
    keyframes << Keyframe{1, 0};
    return keyframes;
}

QList<std::pair<QString, float>> cameraPresetValues(const CameraPreset& preset) {
    // applyCameraPreset() finds curves by these IDs, and new camera events take their curves in
    // this order.
    return {{QStringLiteral("camera.mode"), preset.mode},
            {QStringLiteral("camera.threshold"), preset.threshold},
            {QStringLiteral("camera.opacity"), preset.opacity},
            {QStringLiteral("camera.param1"), preset.param1},
            {QStringLiteral("camera.param2"), preset.param2},
            {QStringLiteral("camera.flip"), preset.flipHorizontal}};
}

} // namespace EventShapes
