/*
 * Turns figures into colours and texts by fixed thresholds, without keeping any state. The colour
 * rules test for red first, so later tests only see what is left, and thermalLook() is the one
 * source of the thermal words for the value and caption texts.
 */
#include "monitor-ui/MonitorTileRules.h"

#include "ui/StageStyle.h"

QColor MonitorTileRules::fpsColor(int64_t fps) {
    if (fps < 20)
        return StageStyle::red;
    // Both limits are orange: 20 and 27 themselves fall between.
    return fps > 27 ? StageStyle::green : StageStyle::orange;
}

QColor MonitorTileRules::cpuColor(double load) {
    if (load > 0.8)
        return StageStyle::red;
    // A load of exactly 0.8 is still orange, and exactly 0.5 still the accent.
    return load > 0.5 ? StageStyle::orange : StageStyle::accent;
}

QColor MonitorTileRules::gpuColor(double load) {
    if (load > 0.85)
        return StageStyle::red;
    return load > 0.6 ? StageStyle::orange : StageStyle::accent;
}

QColor MonitorTileRules::dropsColor(int64_t droppedFrames, int64_t totalDroppedFrames) {
    if (droppedFrames > 5)
        return StageStyle::red;
    // Recent drops win over the total: 6 in the interval are red, while none now but 3 in total
    // stay orange.
    return totalDroppedFrames <= 0 ? StageStyle::green : StageStyle::orange;
}

QColor MonitorTileRules::ramColor(double fraction) {
    if (fraction > 0.85)
        return StageStyle::red;
    return fraction > 0.6 ? StageStyle::orange : StageStyle::green;
}

QString MonitorTileRules::percentText(double fraction) {
    // Rounded for display only: a GPU load of 0.854 reads "85%" but already counts as over 0.85.
    return QString::asprintf("%.0f%%", fraction * 100);
}

QString MonitorTileRules::ramText(double gibibytes) {
    return QString::asprintf("%.1fG", gibibytes);
}

MonitorTileRules::ThermalLook MonitorTileRules::thermalLook(ThermalState state) {
    switch (state) {
    case ThermalState::nominal:
        return {QStringLiteral("thermometer.low"), QStringLiteral("OK"), StageStyle::green};
    case ThermalState::fair:
        return {QStringLiteral("thermometer.medium"), QStringLiteral("Fair"), StageStyle::orange};
    case ThermalState::serious:
        return {QStringLiteral("thermometer.high"), QStringLiteral("High"), StageStyle::red};
    case ThermalState::critical:
        return {QStringLiteral("flame.fill"), QStringLiteral("CRIT"), StageStyle::red};
    }
    // Reached only by a value outside the four states.
    return {QStringLiteral("thermometer"), QStringLiteral("?"), StageStyle::white35};
}

QString MonitorTileRules::thermalValueText(ThermalState state, std::optional<double> celsius) {
    return celsius ? QString::asprintf("%.0f°", *celsius) : thermalLook(state).word;
}

// Pairs with thermalValueText() so that the word appears once: "48°" over "Fair", or "Fair" over
// "TEMP" without a temperature.
QString MonitorTileRules::thermalCaption(ThermalState state, std::optional<double> celsius) {
    return celsius ? thermalLook(state).word : QStringLiteral("TEMP");
}
