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
    // "Stop" while capturing, else "Start".
    static QString startStopTitle(bool isActive);
    // A level as a whole percentage, as it is (1.3 shows "130%").
    static QString percent(float value);
    // "1.0×".
    static QString sensitivity(float value);
    // The colour of a band's meter and mappings.
    static QColor bandColor(AudioBand band);
};
