#pragma once

#include <QRect>
#include <QString>

class QScreen;

// One display the output can go live on: its name (unique while it is connected), its frame in
// global desktop coordinates and, for a real display, its screen.
struct OutputDisplay {
    QString name;
    QRect geometry;
    QScreen* screen = nullptr;
};
