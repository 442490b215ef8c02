/*
 * Turns driver flags and a parameter value into display text and colour, without state; MIDI wins
 * when both flags are set.
 */
#include "effects-ui/EffectRowTexts.h"

#include "ui/StageStyle.h"

#include <algorithm>
#include <cmath>

QString EffectRowTexts::badgeText(bool isMidiActive, bool isAutomated) {
    if (isMidiActive)
        return QStringLiteral("MIDI");
    if (isAutomated)
        return QStringLiteral("AUTO");
    return {};
}

QColor EffectRowTexts::badgeColor(bool isMidiActive) {
    return isMidiActive ? StageStyle::softRed : StageStyle::accent;
}

QString EffectRowTexts::percentText(float value) {
    // Clamping does not remove NaN, hence the separate test.
    const float shown = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return QStringLiteral("%1%").arg(static_cast<long long>(std::trunc(shown * 100.0f)));
}
