/*
 * Turns the bytes of one datagram into an address and a list of arguments in a single forward
 * pass. An offset runs through it: each string or argument is read at the offset, which then moves
 * to the next four-byte boundary. That new offset may lie past the end of the datagram when the
 * closing padding is absent, so every read checks its start before touching a byte. A bad address
 * rejects the whole message, while trouble later on only cuts the argument list short.
 */
#include "triggers/OscMessageParser.h"

#include <QStringDecoder>

#include <bit>
#include <cstring>

namespace {

constexpr std::uint8_t typeTagMarker = ',';

std::optional<std::uint32_t> readUInt32(OscMessageParser::Bytes datagram, std::size_t offset) {
    // The first test keeps the subtraction from wrapping round, since an offset moved on by
    // padding can exceed the size.
    if (offset > datagram.size() || datagram.size() - offset < 4)
        return std::nullopt;
    const std::uint8_t* bytes = datagram.data() + offset;
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

std::size_t paddedLength(std::size_t length) {
    return (length + 3) & ~std::size_t(3);
}

} // namespace

std::optional<OscMessage> OscMessageParser::parseMessage(Bytes datagram) {
    const std::optional<Text> address = readPaddedString(datagram, 0);
    if (!address || !address->value.startsWith(QLatin1Char('/')))
        return std::nullopt;
    OscMessage message{address->value, {}};
    std::size_t offset = address->nextOffset;
    if (offset >= datagram.size() || datagram[offset] != typeTagMarker)
        return message;
    const std::optional<Text> tags = readPaddedString(datagram, offset);
    if (!tags)
        return message;
    offset = tags->nextOffset;
    // The marker itself is skipped. A character outside Latin-1 becomes 0, which parseArgument has
    // no case for, so it ends the list.
    for (const QChar tag : QStringView(tags->value).mid(1)) {
        std::optional<OscArgument> argument = parseArgument(datagram, char(tag.toLatin1()), offset);
        if (!argument)
            break;
        message.arguments.push_back(std::move(*argument));
    }
    return message;
}

// The next offset always leaves room for the NUL: a length of 3 moves it by 4, a length of 4 moves
// it by 8.
std::optional<OscMessageParser::Text> OscMessageParser::readPaddedString(Bytes datagram,
                                                                         std::size_t offset) {
    if (offset >= datagram.size())
        return std::nullopt;
    const auto* begin = reinterpret_cast<const char*>(datagram.data() + offset);
    const std::size_t available = datagram.size() - offset;
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, available));
    const std::size_t length = nul ? std::size_t(nul - begin) : available;
    if (length == 0)
        return std::nullopt;
    // The bytes as they are: a byte-order mark is kept, not skipped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(begin, qsizetype(length)));
    if (decoder.hasError())
        return std::nullopt;
    // The string, its NUL and up to three more NULs fill a multiple of four bytes.
    return Text{std::move(text), offset + ((length + 4) & ~std::size_t(3))};
}

std::optional<OscArgument> OscMessageParser::parseArgument(Bytes datagram, char tag,
                                                           std::size_t& offset) {
    switch (tag) {
    case 'i':
    case 'f': {
        const std::optional<std::uint32_t> bits = readUInt32(datagram, offset);
        if (!bits)
            return std::nullopt;
        offset += 4;
        if (tag == 'i')
            return OscArgument::int32(std::bit_cast<std::int32_t>(*bits));
        return OscArgument::float32(std::bit_cast<float>(*bits));
    }
    case 's': {
        std::optional<Text> text = readPaddedString(datagram, offset);
        if (!text)
            return std::nullopt;
        offset = text->nextOffset;
        return OscArgument::string(std::move(text->value));
    }
    case 'b': {
        const std::optional<std::uint32_t> size = readUInt32(datagram, offset);
        // A size with the top bit set would be negative as an int32. The subtraction cannot wrap,
        // because reading the size has already shown that offset + 4 lies within the datagram.
        if (!size || (*size & 0x80000000u) || datagram.size() - (offset + 4) < *size)
            return std::nullopt;
        const auto* data = reinterpret_cast<const char*>(datagram.data() + offset + 4);
        // A blob of 5 bytes moves the offset by 4 + 8 = 12. Only the data itself must be present,
        // not its padding.
        offset += 4 + paddedLength(*size);
        return OscArgument::blob(QByteArray(data, qsizetype(*size)));
    }
    // These tags carry no bytes in the datagram, so the offset stays where it is.
    case 'T':
        return OscArgument::int32(1);
    case 'F':
    case 'N':
        return OscArgument::int32(0);
    default:
        return std::nullopt;
    }
}
