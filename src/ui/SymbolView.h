#pragma once

#include <QColor>
#include <QLabel>

// A symbol of the icon table shown on its own (beside a title, in a chip), at one size: in one
// colour, or in the theme's own colours when the colour given is invalid. Keeps the symbol's name
// in the SymbolIcon property, as buttons do.
class SymbolView : public QLabel {
    Q_OBJECT

public:
    SymbolView(const QString& symbolName, int pixelSize, const QColor& color,
               QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    QColor color() const { return color_; }
    void setSymbol(const QString& symbolName, const QColor& color);

private:
    QString symbolName_;
    QColor color_;
    const int pixelSize_;
};
