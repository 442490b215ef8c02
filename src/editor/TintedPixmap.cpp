/*
 * Paints one colour through the pixmap's own alpha, so soft edges stay soft.
 */
#include "editor/TintedPixmap.h"

#include <QPainter>

QPixmap tinted(QPixmap pixmap, const QColor& color) {
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}
