#pragma once

#include <QColor>

// The glow over the Status card: while the output is live, a rounded outline in the output's
// colour (red on a display, the accent when the picture is only shared) with two soft halos,
// added onto the card as light; while it is off, nothing.
struct LiveGlow {
    static constexpr double cornerRadius = 12;
    static constexpr double strokeOpacity = 0.6;
    static constexpr double nearHaloOpacity = 0.45;
    static constexpr double nearHaloRadius = 10;
    static constexpr double farHaloOpacity = 0.35;
    static constexpr double farHaloRadius = 20;

    QColor colour;
    // 1 while the output is live, 0 while it is off: the factor of the three opacities.
    double level = 0;

    static LiveGlow of(bool isOutputVisible, bool isSyphonOnly);
};
