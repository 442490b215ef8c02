#include "ui/SymbolIcon.h"
#include "ui/StageStyle.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(SymbolIconTest, EverySymbolOfTheTableHasAnIconInTheInstalledTheme) {
    StageStyle::applyTo(*qApp);
    for (const char* symbol : {"bolt.fill",
                               "checkmark",
                               "chevron.down",
                               "chevron.up",
                               "doc.text",
                               "dot.circle",
                               "dot.circle.fill",
                               "dot.radiowaves.left.and.right",
                               "exclamationmark.triangle.fill",
                               "film",
                               "list.bullet.rectangle",
                               "play.circle.fill",
                               "play.fill",
                               "plus",
                               "slider.horizontal.3",
                               "sparkles",
                               "stop.circle.fill",
                               "stop.fill",
                               "trash",
                               "wand.and.stars",
                               "waveform.path"}) {
        SCOPED_TRACE(symbol);
        const QString name = SymbolIcon::themeIconName(QLatin1String(symbol));
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(QIcon::hasThemeIcon(name));
        EXPECT_FALSE(SymbolIcon::icon(QLatin1String(symbol)).pixmap(16, 16).isNull());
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
