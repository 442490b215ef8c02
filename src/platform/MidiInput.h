#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

// The bytes of one delivery from a MIDI source. A packet may hold several messages.
using MidiPacket = std::span<const std::uint8_t>;
// The packets that one wake-up of the input thread delivers, in arrival order.
using MidiPacketList = std::span<const MidiPacket>;

// The system's MIDI input: one client with one input port that listens to every source.
// Implemented over the ALSA sequencer; tests put a stand-in here for the hardware this machine
// lacks.
class MidiInput {
public:
    struct Handlers {
        // Called on the input thread for every batch of received MIDI bytes.
        std::function<void(MidiPacketList)> packetsReceived;
        // Called on the input thread when a client or port appeared, changed or left.
        std::function<void()> setupChanged;
    };

    virtual ~MidiInput() = default;

    // Creates the client and its input port and starts the input thread. False when there is no
    // MIDI system to talk to: the input then stays silent.
    virtual bool open(const QString& clientName, const QString& portName, Handlers handlers) = 0;
    // Connects the input port to every source that exists now (again for those connected
    // before) and returns their names in the system's order; an empty name means the source has
    // none. Safe from any thread; empty when the input is not open.
    virtual QStringList connectAllSources() = 0;
};
