/*
 * Shows one named symbol in one colour as a square label; construction and later changes both go
 * through setSymbol, which renders a new pixmap at the size fixed by the constructor.
 */
#include "panels/SymbolView.h"

#include "panels/TintedSymbol.h"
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
    setPixmap(TintedSymbol::icon(symbolName, color, pixelSize_).pixmap(pixelSize_, pixelSize_));
}
