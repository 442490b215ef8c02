#pragma once

#include <QColor>
#include <QString>

// The texts of one effect row: who drives the effect now, and a parameter as a percentage.
class EffectRowTexts {
public:
    // "MIDI" while a fired MIDI preset drives the effect, else "AUTO" while a choreography
    // does, else empty.
    static QString badgeText(bool isMidiActive, bool isAutomated);
    // The badge's colour: soft red for "MIDI", the accent for "AUTO".
    static QColor badgeColor(bool isMidiActive);
    // The value times 100, truncated toward zero, with "%": 0.5 → "50%", 0.999 → "99%". Values
    // outside 0…1 show clamped and a value that is not a number shows "0%", so no stored value
    // reaches the integer conversion unchecked.
    static QString percentText(float value);
};
