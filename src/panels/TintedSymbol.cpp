/*
 * Recolours an icon by rendering it to an image, filling the image through the icon's own alpha
 * and wrapping the result as a new icon, which apply then puts on a button.
 */
#include "panels/TintedSymbol.h"

#include "ui/SymbolIcon.h"

#include <QAbstractButton>
#include <QPainter>

namespace TintedSymbol {

QIcon icon(const QString& symbolName, const QColor& color, int pixelSize) {
    const QIcon plain = SymbolIcon::icon(symbolName);
    // Returned early, since a null icon would yield an empty image that cannot be painted on.
    if (plain.isNull())
        return {};
    QImage image = plain.pixmap(pixelSize, pixelSize)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Keeps the icon's shape (its alpha) and paints it in the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    // The painter must let go of the image before its pixels are turned into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

void apply(QAbstractButton& button, const QString& symbolName, const QColor& color, int pixelSize) {
    button.setIcon(icon(symbolName, color, pixelSize));
    button.setIconSize(QSize(pixelSize, pixelSize));
    button.setProperty(SymbolIcon::symbolNameProperty, symbolName);
}

} // namespace TintedSymbol
