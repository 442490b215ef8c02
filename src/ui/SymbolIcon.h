#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QAbstractButton;

// The icons of the views, asked for by the symbol names the design gives them ("play.fill",
// "trash") and taken from the desktop's icon theme by its freedesktop names. The one table that
// maps each symbol to its theme icon lives here; a view never names a theme icon itself.
namespace SymbolIcon {

// The property that keeps, on a widget, the symbol it shows.
inline constexpr const char* symbolNameProperty = "symbolName";

// Makes the icon theme installed with the program the one icons come from; once, at start-up,
// before the first view asks for an icon.
void useInstalledTheme();
// Every symbol of the table, sorted.
QStringList symbolNames();
// The theme icon's name for the symbol; empty for a symbol the table lacks.
QString themeIconName(const QString& symbolName);
// The symbol's icon; a null icon for a symbol the table lacks.
QIcon icon(const QString& symbolName);
// Shows the symbol on the button and keeps its name in the button's symbolNameProperty.
void apply(QAbstractButton& button, const QString& symbolName);

// A symbol in one colour (the colour of its text, or of the state it shows): the pixmap's shape,
// its alpha, filled with the colour. An empty pixmap stays empty.
QPixmap tinted(const QPixmap& pixmap, const QColor& color);
// The symbol's icon at the size in one colour; a null icon for a symbol the table lacks.
QIcon tintedIcon(const QString& symbolName, const QColor& color, int pixelSize);
// Shows the tinted symbol on the button at the size and keeps its name, as apply does.
void applyTinted(QAbstractButton& button, const QString& symbolName, const QColor& color,
                 int pixelSize);

} // namespace SymbolIcon
