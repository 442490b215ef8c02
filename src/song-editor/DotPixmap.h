#pragma once

#include <QColor>
#include <QPixmap>

// A filled circle of the colour, `side` points across, for the small status dots of the editor.
QPixmap dotPixmap(const QColor& color, int side, qreal devicePixelRatio);
