#include "triggers/MidiPacketParser.h"

namespace {

constexpr std::uint8_t noteOnStatus = 0x90;
constexpr std::uint8_t systemExclusive = 0xF0;
constexpr std::uint8_t firstRealTime = 0xF8;

bool isStatus(std::uint8_t byte) {
    return byte & 0x80;
}

// How many data bytes follow the status byte.
int dataLength(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0: // program change
    case 0xD0: // channel pressure
        return 1;
    case 0xF0:
        break;
    default: // note off and on, key pressure, control change, pitch bend
        return 2;
    }
    switch (status) {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 1;
    case 0xF2: // song position
        return 2;
    default:
        return 0;
    }
}

} // namespace

std::optional<MidiNoteOn> MidiPacketParser::nextNoteOn() {
    std::uint8_t data[2] = {0, 0};
    while (offset_ < packet_.size()) {
        std::uint8_t status = packet_[offset_];
        if (isStatus(status)) {
            ++offset_;
            if (status >= firstRealTime)
                continue;
            // Channel messages set the running status; system messages end it.
            runningStatus_ = status < systemExclusive ? status : 0;
            if (status == systemExclusive) {
                while (offset_ < packet_.size() && !isStatus(packet_[offset_]))
                    ++offset_;
                continue;
            }
        } else if (runningStatus_) {
            status = runningStatus_;
        } else {
            ++offset_; // a data byte that belongs to no message
            continue;
        }

        const int length = dataLength(status);
        int count = 0;
        while (count < length && offset_ < packet_.size()) {
            const std::uint8_t byte = packet_[offset_];
            if (!isStatus(byte)) {
                data[count++] = byte;
                ++offset_;
            } else if (byte >= firstRealTime) {
                ++offset_;
            } else {
                break; // a new message begins before this one is complete
            }
        }
        if (count < length)
            continue;
        if ((status & 0xF0) == noteOnStatus && data[1] != 0)
            return MidiNoteOn{(status & 0x0F) + 1, data[0], data[1]};
    }
    return std::nullopt;
}
