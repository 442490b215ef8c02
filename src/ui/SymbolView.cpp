#include "ui/SymbolView.h"

#include "ui/SymbolIcon.h"

SymbolView::SymbolView(const QString& symbolName, int pixelSize, const QColor& color,
                       QWidget* parent)
    : QLabel(parent), pixelSize_(pixelSize) {
    setFixedSize(pixelSize, pixelSize);
    setSymbol(symbolName, color);
}

// Views that refresh every second (the system monitor's tiles) set the symbol they show again:
// it is tinted anew only when it changed, so that no new picture is made and cached each time.
void SymbolView::setSymbol(const QString& symbolName, const QColor& color) {
    if (symbolName == symbolName_ && color == color_ && !pixmap().isNull())
        return;
    symbolName_ = symbolName;
    color_ = color;
    setProperty(SymbolIcon::symbolNameProperty, symbolName);
    const QIcon icon = color.isValid() ? SymbolIcon::tintedIcon(symbolName, color, pixelSize_)
                                       : SymbolIcon::icon(symbolName);
    setPixmap(icon.pixmap(pixelSize_, pixelSize_));
}
