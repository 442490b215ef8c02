#pragma once

#include "platform/EventLogSink.h"

#include <QList>
#include <QString>

#include <memory>

// Hands lines meant for the performer's event log to the event log, for a component made before
// the event log exists (the settings store, read before anything else). Lines written before the
// event log is connected wait, in order, and are handed over when it is. The event log is held
// weakly: once it is gone, lines are dropped.
class EventLogRelay {
public:
    void connect(std::weak_ptr<EventLogSink> sink);
    void write(const QString& message, bool isError);

private:
    struct Line {
        QString message;
        bool isError;
    };

    std::weak_ptr<EventLogSink> sink_;
    bool isConnected_ = false;
    QList<Line> waiting_;
};
