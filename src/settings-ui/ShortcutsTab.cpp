/*
 * Turns the shortcut table into cards once, at construction: one card per group, one line per row,
 * with the action on the left and its key badge on the right. The badges are also collected in
 * badges_ for keyBadges().
 */
#include "settings-ui/ShortcutsTab.h"

#include "settings-ui/SettingsLayout.h"
#include "settings-ui/ShortcutTable.h"
#include "ui/StageStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The key combination on a faint rounded badge with a hairline outline.
QLabel* keyBadge(const QString& key) {
    auto* badge = new QLabel(key);
    badge->setFont(StageStyle::monospacedFont(StageStyle::captionFont().pixelSize(), QFont::Bold));
    // The padding belongs to the style sheet, so the badge grows with its text.
    badge->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255, 255, 255, 10%); border: 1px "
                       "solid rgba(255, 255, 255, 14%); border-radius: 6px; "
                       "padding: 4px 8px; }"));
    return badge;
}

} // namespace

ShortcutsTab::ShortcutsTab(QWidget* parent) : QScrollArea(parent) {
    QVBoxLayout* column = SettingsLayout::scrollingColumn(this, 14);
    for (const ShortcutTable::Group& group : ShortcutTable::groups()) {
        QVBoxLayout* rows = SettingsLayout::card(column, group.title, 8);
        for (const ShortcutTable::Row& row : group.rows) {
            QHBoxLayout* line = SettingsLayout::row(rows, 6);
            line->addWidget(new QLabel(row.action));
            line->addStretch();
            // Badges are appended group by group, so with four rows in the first group, "Ctrl
            // Shift G" of the second has index 4. The list only refers to them; the widget tree
            // owns them.
            badges_.append(keyBadge(row.key));
            line->addWidget(badges_.last());
        }
    }
}
