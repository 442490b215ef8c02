#pragma once

#include "platform/ListenerState.h"

#include <QColor>
#include <QString>

// What the toolbar's remote-dashboard button shows for the health server's state: dim while the
// server is stopped, green while it listens, and a warning colour with the reason in its help
// text when it failed, so a failure never looks like success.
struct DashboardButtonLook {
    static DashboardButtonLook from(const ListenerState& state);

    QColor tint;
    QString toolTip;
};
