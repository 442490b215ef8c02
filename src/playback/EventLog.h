#pragma once

#include "platform/EventLogSink.h"
#include "playback/LogEntry.h"

#include <QList>
#include <QObject>
#include <QString>

// The performer's event log: the newest 100 lines, newest first, each with its time of day. It
// lives in memory only and starts empty at every launch. Main thread.
class EventLog : public QObject, public EventLogSink {
    Q_OBJECT

public:
    // The entries the log keeps.
    static constexpr qsizetype capacity = 100;
    // Characters a line keeps. Names come from outside (a song may be named by a text of many
    // megabytes): a longer line keeps its start and end, with "…" in place of the middle.
    static constexpr qsizetype longestMessage = 500;

    using QObject::QObject;

    const QList<LogEntry>& logHistory() const { return logHistory_; }
    // Adds a line at the top (one notification), shortened to longestMessage, and drops the
    // oldest beyond the capacity (a second one).
    void appendLog(const QString& message, bool isError = false) override;
    void clearLogHistory();

Q_SIGNALS:
    void logHistoryChanged();

private:
    QList<LogEntry> logHistory_;
};
