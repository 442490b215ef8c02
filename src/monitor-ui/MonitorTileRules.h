#pragma once

#include "monitor/ThermalState.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

// What the system monitor's tiles show for the monitor's figures: the colour each figure takes
// at its thresholds, the texts, and the thermal state's symbol, word and colour.
class MonitorTileRules {
public:
    struct ThermalLook {
        QString symbol;
        QString word;
        QColor color;
    };

    // Red under 20 frames a second, green over 27, orange between.
    static QColor fpsColor(int64_t fps);
    // Red over 0.8, orange over 0.5, else the accent.
    static QColor cpuColor(double load);
    // Red over 0.85, orange over 0.6, else the accent.
    static QColor gpuColor(double load);
    // Red on more than five drops in the last interval, green without any drop ever, else orange.
    static QColor dropsColor(int64_t droppedFrames, int64_t totalDroppedFrames);
    // Red over 0.85 of the memory, orange over 0.6, else green.
    static QColor ramColor(double fraction);

    // A fraction as whole percent ("120%").
    static QString percentText(double fraction);
    // Gibibytes with one decimal ("12.3G").
    static QString ramText(double gibibytes);
    static ThermalLook thermalLook(ThermalState state);
    // The temperature ("48°") when there is one, else the state's word.
    static QString thermalValueText(ThermalState state, std::optional<double> celsius);
    // The state's word under a temperature, else "TEMP".
    static QString thermalCaption(ThermalState state, std::optional<double> celsius);
};
