#pragma once

#include "audio/AudioBand.h"

#include <QColor>
#include <QString>

// The texts and colours of the audio-reactive panel, from the engine's state, kept apart from
// the widgets.
class AudioReactiveTexts {
public:
    // "<input> · <channel>" while capturing, else "Inactive".
    static QString statusLine(bool isActive, const QString& deviceName, const QString& channelName);
    // Why the last start did not capture, as the panel's warning says it.
    static QString startFailure(const QString& reason);
    // Under a mapping whose effect is switched off: the mapping moves nothing until it is on.
    static QString effectOffNote();
    // "Stop" while capturing, else "Start".
    static QString startStopTitle(bool isActive);
    // A level as a whole percentage, as it is (1.3 shows "130%").
    static QString percent(float value);
    // "1.0×".
    static QString sensitivity(float value);
    // The colour of a band's meter and mappings.
    static QColor bandColor(AudioBand band);
};
