#pragma once

#include <QColor>
#include <QPixmap>

// The pixmap's shape filled with one colour (a symbol drawn in the colour of its text). An empty
// pixmap stays empty.
QPixmap tinted(QPixmap pixmap, const QColor& color);
