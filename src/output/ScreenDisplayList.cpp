/*
 * Builds the display list afresh from Qt's screens at each call and keeps no copy, so a listener
 * to displaysChanged() has to call displays() again.
 */
#include "output/ScreenDisplayList.h"

#include <QGuiApplication>
#include <QScreen>

ScreenDisplayList::ScreenDisplayList(QObject* parent) : DisplayList(parent) {
    connect(qApp, &QGuiApplication::screenAdded, this, &DisplayList::displaysChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &DisplayList::displaysChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &DisplayList::displaysChanged);
}

QList<OutputDisplay> ScreenDisplayList::displays() const {
    QList<OutputDisplay> list;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        list.append({primary->name(), primary->geometry(), primary});
    for (QScreen* screen : QGuiApplication::screens()) {
        // The primary screen already stands first and must not appear twice. Without any screen
        // the list stays empty.
        if (screen != primary)
            list.append({screen->name(), screen->geometry(), screen});
    }
    return list;
}
