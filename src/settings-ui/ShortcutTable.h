#pragma once

#include <QList>
#include <QString>

// The reference card of the keyboard shortcuts, in three groups. Display only: the shortcuts
// themselves belong to the menus and windows.
class ShortcutTable {
public:
    struct Row {
        QString key;
        QString action;
    };
    struct Group {
        QString title;
        QList<Row> rows;
    };

    static QList<Group> groups();
};
