#pragma once

#include "playback/ClipState.h"

#include <QColor>
#include <QString>

// The word and colour of a setlist badge: a song's run-time state ("Idle", "Load", "Arm",
// "Play") or its mode ("Loop", "1-shot"). The badge is drawn as the word in its colour on a
// capsule of the same colour, faint, and a little stronger and larger under the pointer.
struct SetlistBadge {
    static constexpr double fillOpacity = 0.18;
    static constexpr double hoveredFillOpacity = 0.28;
    static constexpr double hoveredScale = 1.05;

    // How the badge is drawn, some way between at rest (0) and hovered (1).
    struct Look {
        double fillOpacity;
        double scale;
    };

    QString word;
    QColor colour;

    static Look lookAt(double hoverProgress);

    static SetlistBadge forState(ClipState state);
    static SetlistBadge forMode(bool isLooping);
};
