#pragma once

#include "platform/ListenerState.h"

#include <QColor>
#include <QList>
#include <QString>

// The texts of the OSC box: the addresses the listener answers under the current prefix, and how
// the listener's state reads.
class OscAddressTable {
public:
    struct Row {
        QString address;
        QString args; // empty when the address takes no argument
        QString desc;
        bool operator==(const Row&) const = default;
    };
    struct StateLook {
        QString text;
        QString symbol;
        QColor color;
    };

    // The three addresses under the prefix, in the order shown.
    static QList<Row> rows(const QString& prefix);
    static StateLook stateLook(const ListenerState& state);
};
