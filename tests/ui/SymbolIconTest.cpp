#include "ui/SymbolIcon.h"
#include "ui/StageStyle.h"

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
        EXPECT_TRUE(QIcon::hasThemeIcon(name));
        EXPECT_FALSE(SymbolIcon::icon(symbol).pixmap(16, 16).isNull());
    }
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
