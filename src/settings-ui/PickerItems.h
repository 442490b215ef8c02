#pragma once

#include <QList>
#include <QString>

// The items of the settings window's pickers: a label and the value it stands for. A divider is
// an item without a label.
class PickerItems {
public:
    struct Item {
        QString label;
        int value = 0;
        bool isDivider() const { return label.isEmpty(); }
        bool operator==(const Item&) const = default;
    };

    // One item per display connected now: "Screen 1 (Main)", "Screen 2", …, valued by position.
    static QList<Item> screens(int screenCount);
    // With fewer than two displays the output covers the main screen, and the box says so.
    static bool warnsOfSingleDisplay(int screenCount) { return screenCount < 2; }
    // The omni item (value 0), a divider, then "Channel 1" to "Channel 16".
    static QList<Item> channels(const QString& omniLabel);
};
