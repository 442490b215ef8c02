#pragma once

#include "platform/MidiInput.h"
#include "triggers/MidiNoteOn.h"

#include <optional>

// Walks the messages of one MIDI packet and yields its note-ons, in order. Every message of the
// packet is read: running status carries a status byte over to the data that follows it,
// real-time bytes may sit anywhere and are skipped, and a message cut off by the end of the
// packet (or by the next status byte) is dropped. Data bytes are 0 to 127 by construction: a
// byte from 0x80 up is always a status byte. Nothing is read past the end of the packet.
class MidiPacketParser {
public:
    explicit MidiPacketParser(MidiPacket packet) : packet_(packet) {}

    // The next note-on, or none when the packet holds no more.
    std::optional<MidiNoteOn> nextNoteOn();

private:
    MidiPacket packet_;
    std::size_t offset_ = 0;
    std::uint8_t runningStatus_ = 0; // 0: none
};
