/*
 * Feeds raw byte packets to MidiPacketParser and checks which note-ons come out, first from a
 * table of handwritten packets, then from random bytes and from messages cut short. The tests go
 * through noteOnsOf, which builds a new parser for each packet and drains it, so no running status
 * carries over from one case to the next. Table rows compare the whole list, so a missing note-on
 * fails as surely as an extra one.
 */
#include "triggers/MidiPacketParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the global namespace
// beside MidiNoteOn; inside the unnamed namespace below it would not be found.
void PrintTo(const MidiNoteOn& noteOn, std::ostream* out) {
    *out << "{ch " << noteOn.channel << ", note " << noteOn.note << ", vel " << noteOn.velocity
         << "}";
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// The first empty optional ends the loop, so nextNoteOn must skip everything that is not a note-on
// by itself instead of returning nothing for it.
std::vector<MidiNoteOn> noteOnsOf(const Bytes& packet) {
    std::vector<MidiNoteOn> noteOns;
    MidiPacketParser parser(packet);
    while (const std::optional<MidiNoteOn> noteOn = parser.nextNoteOn())
        noteOns.push_back(*noteOn);
    return noteOns;
}

struct PacketCase {
    const char* name;
    Bytes packet;
    std::vector<MidiNoteOn> noteOns;
};

} // namespace

// Channels count from 1: 0x93 has the low nibble 3 and gives channel 4, and 0x9F gives 16. In the
// running status row 0x95 covers both pairs, 60/100 and 64/90, so both land on channel 6.
TEST(MidiPacketParserTest, ReadsEveryNoteOnOfAPacket) {
    const std::vector<PacketCase> cases = {
        {"note-on, channel from the low nibble", {0x93, 60, 100}, {{4, 60, 100}}},
        {"velocity 0 is a note-off", {0x90, 60, 0}, {}},
        {"note-off", {0x80, 60, 64}, {}},
        {"control change", {0xB0, 7, 100}, {}},
        {"two messages in one packet",
         {0x90, 60, 100, 0x90, 64, 100},
         {{1, 60, 100}, {1, 64, 100}}},
        {"running status", {0x95, 60, 100, 64, 90}, {{6, 60, 100}, {6, 64, 90}}},
        {"running status over a note-off by velocity 0",
         {0x90, 60, 100, 60, 0, 67, 80},
         {{1, 60, 100}, {1, 67, 80}}},
        {"real-time bytes anywhere", {0xF8, 0x90, 0xFE, 60, 0xFA, 100}, {{1, 60, 100}}},
        {"real-time keeps the running status",
         {0x90, 60, 100, 0xF8, 61, 101},
         {{1, 60, 100}, {1, 61, 101}}},
        {"data bytes without a status are skipped", {60, 100, 0x9F, 61, 100}, {{16, 61, 100}}},
        {"a message cut by the next status", {0x90, 60, 0x91, 62, 90}, {{2, 62, 90}}},
        {"one-data-byte messages", {0xC0, 5, 6, 0xD0, 9, 0x90, 60, 100}, {{1, 60, 100}}},
        {"system exclusive is skipped",
         {0xF0, 0x7E, 0x10, 0x11, 0xF7, 0x90, 60, 100},
         {{1, 60, 100}}},
        {"system exclusive ends the running status",
         {0x90, 60, 100, 0xF0, 1, 0xF7, 61, 100},
         {{1, 60, 100}}},
        {"system common ends the running status",
         {0x90, 60, 100, 0xF1, 5, 61, 100},
         {{1, 60, 100}}},
        {"pitch bend and song position are skipped whole",
         {0xE0, 0x7F, 0x7F, 0xF2, 1, 2, 0x90, 60, 100},
         {{1, 60, 100}}},
        {"short packet: status and note only", {0x90, 60}, {}},
        {"short packet: status only", {0x90}, {}},
        {"empty packet", {}, {}},
        {"complete note before a short one", {0x90, 60, 100, 0x90, 61}, {{1, 60, 100}}},
    };
    for (const PacketCase& c : cases)
        EXPECT_EQ(noteOnsOf(c.packet), c.noteOns) << c.name;
}

TEST(MidiPacketParserHostileInput, RandomBytesYieldOnlyValidNotesAndNeverReadPastTheEnd) {
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 48);
    // Drawn as int because the standard does not allow std::uniform_int_distribution over 8-bit
    // types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        // Exactly the packet's size on the heap, so that a read past the end is caught.
        Bytes packet(std::size_t(length(random)));
        for (std::uint8_t& value : packet)
            value = std::uint8_t(byte(random));
        for (const MidiNoteOn& noteOn : noteOnsOf(packet)) {
            ASSERT_GE(noteOn.channel, 1);
            ASSERT_LE(noteOn.channel, 16);
            ASSERT_GE(noteOn.note, 0);
            ASSERT_LE(noteOn.note, 127);
            // The lower bound is 1, not 0, because a note-on with velocity 0 counts as a note-off
            // and must not be handed out.
            ASSERT_GE(noteOn.velocity, 1);
            ASSERT_LE(noteOn.velocity, 127);
        }
    }
}

TEST(MidiPacketParserHostileInput, TruncatedNoteOnsAtEveryLengthYieldNothing) {
    const Bytes full = {0x90, 60, 100};
    // Runs through sizes 0, 1 and 2; the full three bytes would be a valid note-on.
    for (std::size_t size = 0; size < full.size(); ++size) {
        const Bytes packet(full.begin(), full.begin() + std::ptrdiff_t(size));
        EXPECT_TRUE(noteOnsOf(packet).empty()) << size << " bytes";
    }
}
