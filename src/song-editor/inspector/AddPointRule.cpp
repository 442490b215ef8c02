#include "song-editor/inspector/AddPointRule.h"

#include "triggers/ParameterCurve.h"

namespace AddPointRule {

namespace {

Keyframe midpoint(const Keyframe& a, const Keyframe& b) {
    return {(a.position + b.position) / 2, (a.value + b.value) / 2};
}

} // namespace

Keyframe point(const ParameterCurve& curve, double eventDuration,
               std::optional<int> selectedIndex) {
    const QList<Keyframe>& keyframes = curve.keyframes;
    const qsizetype count = keyframes.size();
    if (selectedIndex && *selectedIndex >= 0 && *selectedIndex < count) {
        const qsizetype i = *selectedIndex;
        if (i + 1 < count)
            return midpoint(keyframes[i], keyframes[i + 1]);
        if (i > 0)
            return midpoint(keyframes[i - 1], keyframes[i]);
        return {keyframes[0].position + 0.1, keyframes[0].value};
    }
    return {0.5, curve.value(eventDuration / 2, eventDuration)};
}

} // namespace AddPointRule
