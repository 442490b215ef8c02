#pragma once

#include <QString>

// The value texts beside the preset editors' sliders, always with a decimal point.
class EditorValueTexts {
public:
    // A one-shot preset's duration: 1 → "1.0s".
    static QString durationText(double seconds);
    // An envelope time: 0.5 → "0.50s".
    static QString envelopeTimeText(double seconds);
    // An envelope level: 0.8 → "0.80".
    static QString levelText(double level);
};
