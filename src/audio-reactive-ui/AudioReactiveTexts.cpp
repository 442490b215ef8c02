/*
 * Turns capture state and float levels into the panel's strings and colours, through static
 * functions that keep no state.
 */
#include "audio-reactive-ui/AudioReactiveTexts.h"

#include "ui/StageStyle.h"

#include <cmath>

QString AudioReactiveTexts::statusLine(bool isActive, const QString& deviceName,
                                       const QString& channelName) {
    // The names are read only while active, so an inactive caller's device and channel names have
    // no effect.
    if (!isActive)
        return QStringLiteral("Inactive");
    return deviceName + QStringLiteral(" · ") + channelName;
}

QString AudioReactiveTexts::startFailure(const QString& reason) {
    return QStringLiteral("Could not start the audio input: ") + reason;
}

QString AudioReactiveTexts::effectOffNote() {
    return QStringLiteral("Effect is off: switch it on in the FX Rack to see this mapping");
}

QString AudioReactiveTexts::startStopTitle(bool isActive) {
    return isActive ? QStringLiteral("Stop") : QStringLiteral("Start");
}

// Rounds to a whole number without limiting it: 0.456 shows "46%" and 1.3 shows "130%".
QString AudioReactiveTexts::percent(float value) {
    return QString::asprintf("%.0f%%", double(value) * 100);
}

QString AudioReactiveTexts::sensitivity(float value) {
    return QString::asprintf("%.1f×", double(value));
}

// RMS leaves the switch to share the accent colour with a value outside the enum, so the function
// returns a colour on every path.
QColor AudioReactiveTexts::bandColor(AudioBand band) {
    switch (band) {
    case AudioBand::bass:
        return StageStyle::red;
    case AudioBand::mid:
        return StageStyle::yellow;
    case AudioBand::high:
        return StageStyle::cyan;
    case AudioBand::rms:
        break;
    }
    return StageStyle::accent;
}
