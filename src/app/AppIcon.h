#pragma once

#include <QIcon>
#include <QImage>

// The application's icon, drawn at any size: a dark rounded tile with an accent ring and a
// beam, the look of a projector light on a stage.
class AppIcon {
public:
    static QImage image(int side);
    // The icon at the usual window-manager sizes.
    static QIcon icon();
};
