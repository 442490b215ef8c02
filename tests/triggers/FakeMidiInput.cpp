/*
 * Plays a MIDI input in memory: open stores the handlers and must come first, then deliver and
 * plugIn call them from a short-lived thread.
 */
#include "FakeMidiInput.h"

#include <thread>

bool FakeMidiInput::open(const QString& clientName, const QString& portName, Handlers handlers) {
    clientName_ = clientName;
    portName_ = portName;
    handlers_ = std::move(handlers);
    return true;
}

QStringList FakeMidiInput::connectAllSources() {
    std::lock_guard lock(mutex_);
    connectionCount_ += int(sourceNames_.size());
    return sourceNames_;
}

int FakeMidiInput::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connectionCount_;
}

void FakeMidiInput::deliver(const std::vector<Bytes>& packets) {
    std::vector<MidiPacket> list(packets.begin(), packets.end());
    // The join keeps the captured list alive until the handler has returned.
    std::thread([&] { handlers_.packetsReceived(list); }).join();
}

void FakeMidiInput::plugIn(const QString& sourceName) {
    {
        // The lock ends before the handler runs, since a handler that reconnects through
        // connectAllSources would otherwise deadlock on the same mutex.
        std::lock_guard lock(mutex_);
        sourceNames_ << sourceName;
    }
    std::thread([this] { handlers_.setupChanged(); }).join();
}
