#pragma once

#include "triggers/OscMessage.h"

#include <cstddef>
#include <optional>
#include <span>

// Reads one UDP datagram as a single OSC message. Every read is checked against the end of the
// datagram; numbers are big-endian.
//
// The address must be a non-empty UTF-8 string that begins with "/" (so a bundle yields nothing).
// A missing or unreadable type tag string means no arguments. Arguments are read tag by tag
// (i, f, s, b, T, F, N); the first tag that is unknown or does not fit ends the list, and the
// arguments read before it stay in the message.
class OscMessageParser {
public:
    using Bytes = std::span<const std::uint8_t>;

    static std::optional<OscMessage> parseMessage(Bytes datagram);

private:
    struct Text {
        QString value;
        std::size_t nextOffset;
    };
    // A string that ends at its first NUL (or at the end of the datagram), padded with NULs to a
    // multiple of four bytes. Fails when empty, not UTF-8, or starting past the end.
    static std::optional<Text> readPaddedString(Bytes datagram, std::size_t offset);
    // The argument for the tag at the offset; moves the offset past it.
    static std::optional<OscArgument> parseArgument(Bytes datagram, char tag, std::size_t& offset);
};
