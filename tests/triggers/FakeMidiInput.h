#pragma once

#include "platform/MidiInput.h"

#include <mutex>
#include <vector>

// Stands in for the MIDI hardware this machine lacks: sources that can be plugged in, and
// packets delivered from a thread of their own, as the sequencer's input thread would.
class FakeMidiInput final : public MidiInput {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit FakeMidiInput(QStringList sourceNames = {}) : sourceNames_(std::move(sourceNames)) {}

    bool open(const QString& clientName, const QString& portName, Handlers handlers) override;
    QStringList connectAllSources() override;

    // Delivers the packets as one list on a separate thread and waits until it was handled.
    void deliver(const std::vector<Bytes>& packets);
    // A new source appears: the setup-changed handler runs on a separate thread.
    void plugIn(const QString& sourceName);

    QString clientName() const { return clientName_; }
    QString portName() const { return portName_; }
    int connectionCount() const;

private:
    Handlers handlers_;
    QString clientName_;
    QString portName_;
    mutable std::mutex mutex_;
    QStringList sourceNames_;
    int connectionCount_ = 0;
};
