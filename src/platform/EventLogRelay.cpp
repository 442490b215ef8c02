/*
 * Queues log lines until a sink is connected, then forwards them while it lives.
 */
#include "platform/EventLogRelay.h"

#include <utility>

void EventLogRelay::connect(std::weak_ptr<EventLogSink> sink) {
    sink_ = std::move(sink);
    // Set before the loop, or write() would put the lines back into waiting_.
    isConnected_ = true;
    for (const Line& line : std::exchange(waiting_, {}))
        write(line.message, line.isError);
}

void EventLogRelay::write(const QString& message, bool isError) {
    if (!isConnected_)
        waiting_.append({message, isError});
    else if (const std::shared_ptr<EventLogSink> sink = sink_.lock())
        sink->appendLog(message, isError);
}
