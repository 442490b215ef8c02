/*
 * Supplies the shortcut texts that ShortcutsTab turns into cards, building a new list on each
 * call. Groups and rows appear in the order written here, and a further group needs no change in
 * the tab, which loops over whatever it gets.
 */
#include "settings-ui/ShortcutTable.h"

// The keys are plain display text, parted by spaces: "Ctrl ," means Ctrl with the comma key, and
// "Alt ↑/↓" covers two combinations in one row.
QList<ShortcutTable::Group> ShortcutTable::groups() {
    return {
        {QStringLiteral("Global Shortcuts"),
         {{QStringLiteral("Ctrl L"), QStringLiteral("Go Live / Stop Output")},
          {QStringLiteral("Esc"), QStringLiteral("Panic / Blackout")},
          {QStringLiteral("T"), QStringLiteral("Toggle Test Pattern")},
          {QStringLiteral("Ctrl ,"), QStringLiteral("Settings")}}},
        {QStringLiteral("Projection Mapping"),
         {{QStringLiteral("Ctrl Shift G"), QStringLiteral("Toggle Edit Mode")},
          {QStringLiteral("Ctrl Shift R"), QStringLiteral("Reset Geometry")},
          {QStringLiteral("Ctrl Enter"), QStringLiteral("Confirm / Done")}}},
        {QStringLiteral("Setlist Management"),
         {{QStringLiteral("Ctrl S"), QStringLiteral("Save Project")},
          {QStringLiteral("Ctrl O"), QStringLiteral("Load Project")},
          {QStringLiteral("Alt ↑/↓"), QStringLiteral("Move selected item")},
          {QStringLiteral("Enter"), QStringLiteral("Add new video (Quick Add)")}}},
    };
}
