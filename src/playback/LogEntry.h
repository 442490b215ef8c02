#pragma once

#include <QString>
#include <QUuid>

// One line of the performer's event log. Entries are told apart by `id`.
struct LogEntry {
    QUuid id;
    QString timestamp; // local time "HH:mm:ss"
    QString message;
    bool isError = false;
};
