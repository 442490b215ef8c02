#include "playback/EventLog.h"

#include <QTime>
#include <QUuid>

namespace {

// The message with its middle replaced by "…" so that it keeps at most `longest` characters,
// never cutting a character made of two UTF-16 units in half.
QString shortenedMessage(const QString& message, qsizetype longest) {
    if (message.size() <= longest)
        return message;
    qsizetype headEnd = (longest - 1) / 2;
    qsizetype tailStart = message.size() - (longest - 1 - headEnd);
    if (message.at(headEnd).isLowSurrogate())
        --headEnd;
    if (message.at(tailStart).isLowSurrogate())
        ++tailStart;
    return message.left(headEnd) + QChar(0x2026) + message.mid(tailStart);
}

} // namespace

void EventLog::appendLog(const QString& message, bool isError) {
    LogEntry entry{QUuid::createUuid(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                   shortenedMessage(message, longestMessage), isError};
    logHistory_.prepend(std::move(entry));
    Q_EMIT logHistoryChanged();
    if (logHistory_.size() > capacity) {
        logHistory_.resize(capacity);
        Q_EMIT logHistoryChanged();
    }
}

void EventLog::clearLogHistory() {
    logHistory_.clear();
    Q_EMIT logHistoryChanged();
}
