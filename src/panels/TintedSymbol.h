#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QAbstractButton;

// The symbols of the panels in the colour their state gives them: the theme's icon, recoloured.
namespace TintedSymbol {

// The symbol's icon in one colour; a null icon for a symbol the icon table lacks.
QIcon icon(const QString& symbolName, const QColor& color, int pixelSize);
// Shows the tinted symbol on the button and keeps its name there, as SymbolIcon::apply does.
void apply(QAbstractButton& button, const QString& symbolName, const QColor& color, int pixelSize);

} // namespace TintedSymbol
