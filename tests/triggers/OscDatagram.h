/*
 * Appends OSC fields in wire order to one byte vector; the builders return the object, so a
 * message is a chain of address, type tags and arguments. Only string pads, so a blob is a word
 * for its size and raw bytes with their padding written out. Nothing is validated, which lets
 * tests build broken datagrams too.
 */
#pragma once

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

// Builds OSC datagrams byte by byte for tests.
class OscDatagram {
public:
    // A string with its NUL, padded with NULs to a multiple of four bytes.
    OscDatagram& string(const QByteArray& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        // Pads the whole datagram, not the string alone: "/x" at the start takes 4 bytes, "abcd"
        // takes 8.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        return *this;
    }
    OscDatagram& int32(std::int32_t value) { return word(std::bit_cast<std::uint32_t>(value)); }
    OscDatagram& float32(float value) { return word(std::bit_cast<std::uint32_t>(value)); }
    OscDatagram& word(std::uint32_t value) {
        // Highest byte first, as OSC wants it: 60 becomes 0, 0, 0, 60.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(std::uint8_t(value >> shift));
        return *this;
    }
    OscDatagram& raw(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    OscDatagram& raw(const QByteArray& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    QByteArray toByteArray() const {
        return QByteArray(reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size()));
    }

private:
    std::vector<std::uint8_t> bytes_;
};
