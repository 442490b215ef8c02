#include "ui/TrailingCheckMarkStyle.h"

#include "ui/SymbolIcon.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

// Two entries with one icon, the second checked: both icons are drawn alike, and only the checked
// entry has something drawn at its trailing end.
TEST(TrailingCheckMarkStyleTest, ACheckedEntryKeepsItsIconAndShowsTheMarkAtItsEnd) {
    SymbolIcon::useInstalledTheme();
    TrailingCheckMarkStyle style;
    QMenu menu;
    menu.setStyle(&style);
    const QIcon icon = SymbolIcon::icon(QStringLiteral("sparkles"));
    QAction* plain = menu.addAction(icon, QStringLiteral("Plasma"));
    QAction* checked = menu.addAction(icon, QStringLiteral("Spiral"));
    for (QAction* action : {plain, checked})
        action->setCheckable(true);
    checked->setChecked(true);
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage drawn = menu.grab().toImage();
    const auto part = [&](QAction* action, bool isTrailing) { // a square inside the entry
        const QRect entry = menu.actionGeometry(action).adjusted(2, 2, -2, -2);
        const int side = entry.height();
        return drawn.copy(isTrailing ? entry.right() - side : entry.left(), entry.top(), side,
                          side);
    };
    EXPECT_EQ(part(plain, false), part(checked, false));
    EXPECT_NE(part(plain, true), part(checked, true));
    menu.close();
}
