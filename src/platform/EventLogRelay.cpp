#include "platform/EventLogRelay.h"

#include <utility>

void EventLogRelay::connect(Sink sink) {
    sink_ = std::move(sink);
    if (!sink_)
        return;
    for (const Line& line : std::exchange(waiting_, {}))
        sink_(line.message, line.isError);
}

void EventLogRelay::write(const QString& message, bool isError) {
    if (sink_)
        sink_(message, isError);
    else
        waiting_.append({message, isError});
}
