/*
 * Keeps timestamped, shortened entries in a list in memory and signals after each change to it.
 */
#include "playback/EventLog.h"

#include "platform/LogText.h"

#include <QTime>
#include <QUuid>

void EventLog::appendLog(const QString& message, bool isError) {
    LogEntry entry{QUuid::createUuid(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                   LogText::shortened(message, longestMessage), isError};
    logHistory_.prepend(std::move(entry));
    Q_EMIT logHistoryChanged();
    // With 100 entries held, listeners see 101 at the first signal and 100 at the second.
    if (logHistory_.size() > capacity) {
        logHistory_.resize(capacity);
        Q_EMIT logHistoryChanged();
    }
}

void EventLog::clearLogHistory() {
    logHistory_.clear();
    Q_EMIT logHistoryChanged();
}
