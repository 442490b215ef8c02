/*
 * Checks the path from a symbol's name to the picture on screen: the name is looked up in a table,
 * its theme icon is loaded, optionally tinted, and set on a button or symbol view. The tests
 * select the icon theme themselves before asking for icons, so none relies on another having run.
 * Widgets also carry the symbol's name as a property, which can be read back where a picture
 * cannot.
 */
#include "ui/SymbolIcon.h"
#include "ui/StageStyle.h"
#include "ui/SymbolView.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(SymbolIconTest, EverySymbolOfTheTableHasAnIconInTheInstalledTheme) {
    StageStyle::applyTo(*qApp);
    const QStringList symbols = SymbolIcon::symbolNames();
    ASSERT_FALSE(symbols.isEmpty());
    for (const QString& symbol : symbols) {
        SCOPED_TRACE(symbol.toStdString());
        const QString name = SymbolIcon::themeIconName(symbol);
        ASSERT_FALSE(name.isEmpty());
        // The name must exist in the theme and the icon must also yield a picture, so a table
        // entry with a misspelt name fails here.
        EXPECT_TRUE(QIcon::hasThemeIcon(name));
        EXPECT_FALSE(SymbolIcon::icon(symbol).pixmap(16, 16).isNull());
    }
    // An unknown symbol gives a null icon, not a substitute picture.
    EXPECT_TRUE(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
}

TEST(SymbolIconTest, AButtonKeepsTheNameOfTheSymbolItShows) {
    SymbolIcon::useInstalledTheme();
    QToolButton button;
    SymbolIcon::apply(button, QStringLiteral("play.fill"));
    EXPECT_EQ(button.property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("play.fill"));
    EXPECT_FALSE(button.icon().isNull());
}

TEST(SymbolIconTest, ATintedSymbolKeepsItsShapeInOneColour) {
    SymbolIcon::useInstalledTheme();
    const QColor red(255, 0, 0);
    const QImage plain = SymbolIcon::icon(QStringLiteral("play.fill")).pixmap(24, 24).toImage();
    const QImage tinted =
        SymbolIcon::tintedIcon(QStringLiteral("play.fill"), red, 24).pixmap(24, 24).toImage();
    // Equal sizes keep the loops, which run over the plain image, within the tinted one.
    ASSERT_EQ(tinted.size(), plain.size());
    int painted = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor before = plain.pixelColor(x, y), after = tinted.pixelColor(x, y);
            ASSERT_EQ(after.alpha(), before.alpha()) << x << "," << y;
            // Colour is compared on opaque pixels only; soft edges are held to their alpha alone.
            if (after.alpha() == 255) {
                EXPECT_EQ(after.rgb(), red.rgb()) << x << "," << y;
                ++painted;
            }
        }
    }
    // Without an opaque pixel the colour check would have passed without testing anything.
    EXPECT_GT(painted, 0);

    // A missing picture stays null through tinting instead of becoming an empty square.
    EXPECT_TRUE(SymbolIcon::tinted(QPixmap(), red).isNull());
    EXPECT_TRUE(SymbolIcon::tintedIcon(QStringLiteral("no.such.symbol"), red, 24).isNull());
    QToolButton button;
    SymbolIcon::applyTinted(button, QStringLiteral("play.fill"), red, 20);
    EXPECT_EQ(button.property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("play.fill"));
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
}

TEST(SymbolIconTest, ASymbolViewShowsTheThemeColoursWithoutATint) {
    SymbolIcon::useInstalledTheme();
    // An invalid QColor stands for no tint, so the view shows the icon in the theme's own colours.
    SymbolView view(QStringLiteral("exclamationmark.triangle"), 16, QColor());
    EXPECT_EQ(
        view.pixmap().toImage(),
        SymbolIcon::icon(QStringLiteral("exclamationmark.triangle")).pixmap(16, 16).toImage());
    view.setSymbol(QStringLiteral("exclamationmark.triangle"), QColor(0, 255, 0));
    EXPECT_EQ(
        view.pixmap().toImage(),
        SymbolIcon::tintedIcon(QStringLiteral("exclamationmark.triangle"), QColor(0, 255, 0), 16)
            .pixmap(16, 16)
            .toImage());
    EXPECT_EQ(view.property(SymbolIcon::symbolNameProperty).toString(),
              QStringLiteral("exclamationmark.triangle"));
}

// The system monitor sets its tiles' symbols every second: the same symbol in the same colour
// keeps the picture shown, a new colour tints it anew.
TEST(SymbolIconTest, ASymbolViewTintsAgainOnlyWhenItsSymbolOrColourChanges) {
    SymbolIcon::useInstalledTheme();
    SymbolView view(QStringLiteral("cpu"), 16, QColor(Qt::green));
    // Copies of a pixmap share its cache key and a newly made one gets another, so the key reveals
    // a repeated tint even when the pixels are equal.
    const qint64 shown = view.pixmap().cacheKey();
    ASSERT_FALSE(view.pixmap().isNull());
    view.setSymbol(QStringLiteral("cpu"), QColor(Qt::green));
    EXPECT_EQ(view.pixmap().cacheKey(), shown);
    view.setSymbol(QStringLiteral("cpu"), QColor(Qt::red));
    EXPECT_NE(view.pixmap().cacheKey(), shown);
    EXPECT_EQ(view.color(), QColor(Qt::red));
}
