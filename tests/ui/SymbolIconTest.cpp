#include "ui/SymbolIcon.h"
#include "ui/StageStyle.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(SymbolIconTest, EverySymbolOfTheTableHasAnIconInTheInstalledTheme) {
    StageStyle::applyTo(*qApp);
    for (const char* symbol : {"arrow.counterclockwise",
                               "arrow.left.and.right",
                               "arrow.triangle.2.circlepath",
                               "bolt.fill",
                               "checkerboard.rectangle",
                               "checkmark",
                               "chevron.down",
                               "chevron.up",
                               "circle.dotted",
                               "clock.badge",
                               "cpu",
                               "doc.badge.plus",
                               "doc.text",
                               "dot.circle",
                               "dot.circle.fill",
                               "dot.radiowaves.left.and.right",
                               "exclamationmark.triangle.fill",
                               "eye.slash",
                               "eye.slash.fill",
                               "film",
                               "folder",
                               "list.bullet.rectangle",
                               "perspective",
                               "play.circle.fill",
                               "play.display",
                               "play.fill",
                               "play.rectangle",
                               "plus",
                               "rectangle.split.2x1",
                               "sidebar.left",
                               "sidebar.right",
                               "sidebar.squares.left",
                               "slider.horizontal.3",
                               "sparkles",
                               "speaker.slash.fill",
                               "stop.circle.fill",
                               "stop.fill",
                               "text.alignleft",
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
