#include "ui/SymbolView.h"

#include "ui/SymbolIcon.h"

SymbolView::SymbolView(const QString& symbolName, int pixelSize, const QColor& color,
                       QWidget* parent)
    : QLabel(parent), pixelSize_(pixelSize) {
    setFixedSize(pixelSize, pixelSize);
    setSymbol(symbolName, color);
}

void SymbolView::setSymbol(const QString& symbolName, const QColor& color) {
    symbolName_ = symbolName;
    color_ = color;
    setProperty(SymbolIcon::symbolNameProperty, symbolName);
    const QIcon icon = color.isValid() ? SymbolIcon::tintedIcon(symbolName, color, pixelSize_)
                                       : SymbolIcon::icon(symbolName);
    setPixmap(icon.pixmap(pixelSize_, pixelSize_));
}
