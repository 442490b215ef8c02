#pragma once

#include <QString>

// Where lines meant for the performer go: the event log shown in the detail panel. Components
// that tell the performer something are given one; the video player model keeps the one the
// application shows. Main thread.
class EventLogSink {
public:
    virtual void appendLog(const QString& message, bool isError) = 0;

protected:
    ~EventLogSink() = default;
};
