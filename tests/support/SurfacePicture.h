#pragma once

#include "render/PlayerSurface.h"
#include "support/WaitUntil.h"

#include <QImage>

// The next picture the surface draws (its composite, top row first); a null image when none
// came in time.
inline QImage nextComposite(PlayerSurface& surface) {
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    waitUntil([&] { return !picture.isNull(); });
    return picture;
}
