#pragma once

#include <QColor>

// The colour at the opacity (0…1), for the editor's translucent fills and strokes.
inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}
