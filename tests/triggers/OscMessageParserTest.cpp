/*
 * Compares what OscMessageParser::parseMessage reads from handmade datagrams with the expected
 * message, and checks how OscArgument::intValue turns arguments into whole numbers. An unreadable
 * address gives no message at all, while trouble in the tags or arguments keeps the message with
 * the arguments read up to that point. The hostile input tests apply the same rule to cut,
 * oversized and random bytes, where returning without a crash is the main point.
 */
#include "OscDatagram.h"

#include "triggers/OscMessageParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Arguments = std::vector<OscArgument>;

std::optional<OscMessage> parse(const std::vector<std::uint8_t>& bytes) {
    return OscMessageParser::parseMessage(bytes);
}

std::optional<OscMessage> parse(const OscDatagram& datagram) {
    return parse(datagram.bytes());
}

// Decodes the address from UTF-8, so that an expected "/caf\xC3\xA9" is compared as text and not
// as single bytes.
OscMessage message(const char* address, Arguments arguments = {}) {
    return {QString::fromUtf8(address), std::move(arguments)};
}

// One table row; an empty message means that the parser must reject the whole datagram.
struct DatagramCase {
    const char* name;
    OscDatagram datagram;
    std::optional<OscMessage> message;
};

} // namespace

// Each tag takes its data from where the previous argument ended, so padding matters: the blob
// "abc" has 3 bytes and one pad byte, and the integer 9 starts after that. T, F and N take no data
// and read as 1, 0 and 0. After an unknown tag such as h the position of the next argument is not
// known, so ",ihi" yields just the first integer.
TEST(OscMessageParserTest, ReadsAddressesAndArgumentsTagByTag) {
    const auto i = OscArgument::int32;
    const std::vector<DatagramCase> cases = {
        {"address only", OscDatagram().raw({'/', 'x', 0, 0}), message("/x")},
        {"two integers", OscDatagram().string("/x").string(",ii").int32(60).int32(100),
         message("/x", {i(60), i(100)})},
        {"negative integer", OscDatagram().string("/x").string(",i").int32(-5),
         message("/x", {i(-5)})},
        {"float", OscDatagram().string("/x").string(",f").raw({0x42, 0x70, 0, 0}),
         message("/x", {OscArgument::float32(60.0f)})},
        {"string and integer", OscDatagram().string("/x").string(",si").string("abcd").int32(7),
         message("/x", {OscArgument::string("abcd"), i(7)})},
        {"blob, padded, then integer",
         OscDatagram().string("/x").string(",bi").word(3).raw({'a', 'b', 'c', 0}).int32(9),
         message("/x", {OscArgument::blob("abc"), i(9)})},
        {"empty blob", OscDatagram().string("/x").string(",b").word(0),
         message("/x", {OscArgument::blob({})})},
        {"true, false, nil", OscDatagram().string("/x").string(",TFN"),
         message("/x", {i(1), i(0), i(0)})},
        {"integer tag without its bytes ends the list",
         OscDatagram().string("/x").string(",is").int32(60), message("/x", {i(60)})},
        {"unknown tag ends the list",
         OscDatagram().string("/x").string(",ihi").int32(1).int32(2).int32(3),
         message("/x", {i(1)})},
        {"blob size with the top bit set",
         OscDatagram().string("/x").string(",ib").int32(4).word(0xFFFFFFFF), message("/x", {i(4)})},
        {"empty string argument ends the list",
         OscDatagram().string("/x").string(",si").word(0).int32(1), message("/x")},
        {"no type tag string", OscDatagram().string("/x").int32(60), message("/x")},
        {"address only, to the end without NUL", OscDatagram().raw({'/', 'a', 'b', 'c'}),
         message("/abc")},
        {"string argument to the end without NUL",
         OscDatagram().string("/x").string(",s").raw({'h', 'i'}),
         message("/x", {OscArgument::string("hi")})},
        {"UTF-8 address", OscDatagram().string("/caf\xC3\xA9"), message("/caf\xC3\xA9")},
        {"bundle", OscDatagram().string("#bundle").word(0).word(1), std::nullopt},
        {"no leading slash", OscDatagram().string("x/trigger"), std::nullopt},
        {"first byte NUL", OscDatagram().raw({0, '/', 'x', 0}), std::nullopt},
        {"address not UTF-8", OscDatagram().string("/\xC3\x28"), std::nullopt},
        {"type tags not UTF-8", OscDatagram().string("/x").string(",i\xFF").int32(1),
         message("/x")},
        {"empty datagram", OscDatagram(), std::nullopt},
    };
    for (const DatagramCase& c : cases)
        EXPECT_EQ(parse(c.datagram), c.message) << c.name;
}

// Fractions are cut off, not rounded, so 59.9 gives 59 and -0.5 gives 0. NaN, infinity, values
// beyond 64 bits, strings and blobs have no whole value; converting such a float with a plain cast
// would be undefined behaviour.
TEST(OscMessageParserTest, IntValueTruncatesFiniteFloatsTowardZero) {
    EXPECT_EQ(OscArgument::int32(-7).intValue(), -7);
    EXPECT_EQ(OscArgument::float32(60.0f).intValue(), 60);
    EXPECT_EQ(OscArgument::float32(59.9f).intValue(), 59);
    EXPECT_EQ(OscArgument::float32(-0.5f).intValue(), 0);
    EXPECT_EQ(OscArgument::float32(-3.9f).intValue(), -3);
    EXPECT_EQ(OscArgument::float32(std::numeric_limits<float>::quiet_NaN()).intValue(),
              std::nullopt);
    EXPECT_EQ(OscArgument::float32(std::numeric_limits<float>::infinity()).intValue(),
              std::nullopt);
    EXPECT_EQ(OscArgument::float32(1e30f).intValue(), std::nullopt);
    // As a float this literal is exactly -2^63, the smallest value that still fits. The positive
    // 2^63 would already be one too large, so the valid range is not symmetric.
    EXPECT_EQ(OscArgument::float32(-9.2233720e18f).intValue(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(OscArgument::string("60").intValue(), std::nullopt);
    // The blob's single byte is 60, yet a blob is not taken for a number.
    EXPECT_EQ(OscArgument::blob("\x3c").intValue(), std::nullopt);
    // A NaN read off the wire has no whole value either.
    const auto nan = parse(OscDatagram().string("/x").string(",f").word(0x7FC00000));
    // An assertion, because the next line reads the first argument and must not run without one.
    ASSERT_TRUE(nan && nan->arguments.size() == 1);
    EXPECT_EQ(nan->arguments[0].intValue(), std::nullopt);
}

// Bad datagrams: none may crash or read outside its bytes (this suite also runs under
// AddressSanitizer). Each is held in a heap buffer of exactly its size.
TEST(OscMessageParserHostileInput, MalformedDatagramsYieldNothingOrWhatCouldBeRead) {
    // The address and a string argument are accepted without their full padding, but a number
    // needs all four bytes. A blob's size is compared with the bytes that are left before it is
    // used: 2^31 - 1 rounded up to a multiple of four is 2^31, which overflows a signed 32-bit
    // integer, and 2^31 itself would turn negative. A blob with its padding cut is still kept, and
    // the integer after it is not.
    const std::vector<DatagramCase> cases = {
        {"empty", OscDatagram(), std::nullopt},
        {"one slash", OscDatagram().raw({'/'}), message("/")},
        {"NULs only", OscDatagram().raw({0, 0, 0, 0}), std::nullopt},
        {"address padding cut", OscDatagram().raw({'/', 'a', 'b', 'c', 'd', 0}), message("/abcd")},
        {"type tags cut before their NUL", OscDatagram().string("/x").raw({',', 'i', 'i'}),
         message("/x")},
        {"type tags with nothing after",
         OscDatagram().string("/x").string(",iiiiiiiiiiiiffffffssssbbbb"), message("/x")},
        {"integer cut after two bytes", OscDatagram().string("/x").string(",i").raw({0, 0}),
         message("/x")},
        {"float cut after three bytes",
         OscDatagram().string("/x").string(",f").raw({0x42, 0x70, 0}), message("/x")},
        {"string argument padding cut",
         OscDatagram().string("/x").string(",si").raw({'a', 'b', 'c', 'd', 0}),
         message("/x", {OscArgument::string("abcd")})},
        {"blob size cut", OscDatagram().string("/x").string(",b").raw({0, 0, 1}), message("/x")},
        {"blob larger than the datagram",
         OscDatagram().string("/x").string(",b").word(16).raw({1, 2, 3, 4}), message("/x")},
        {"blob of 2^31 - 1 bytes",
         OscDatagram().string("/x").string(",b").word(0x7FFFFFFF).raw({1, 2}), message("/x")},
        {"blob size 2^31", OscDatagram().string("/x").string(",b").word(0x80000000), message("/x")},
        {"blob padding cut, then an integer",
         OscDatagram().string("/x").string(",bi").word(1).raw({7}),
         message("/x", {OscArgument::blob("\x07")})},
        {"non-ASCII tag", OscDatagram().string("/x").string(",\xC3\xA9i").int32(1), message("/x")},
        {"tag string without comma", OscDatagram().string("/x").string("ii").int32(1),
         message("/x")},
        {"bundle header only", OscDatagram().raw({'#', 'b', 'u', 'n'}), std::nullopt},
        {"overlong UTF-8 slash", OscDatagram().raw({0xC0, 0xAF, 'x', 0}), std::nullopt},
        {"lone UTF-8 lead byte at the end", OscDatagram().raw({'/', 'x', 0xE2}), std::nullopt},
    };
    for (const DatagramCase& c : cases)
        EXPECT_EQ(parse(c.datagram), c.message) << c.name;
}

// The full message has 60 bytes: 20 for the address, 12 for the tags and 28 for the data. The cuts
// from 0 to 59 bytes therefore end once at every position in the address, the tags, each argument
// and the padding.
TEST(OscMessageParserHostileInput, EveryTruncationOfAFullMessageIsSafe) {
    const OscDatagram full = OscDatagram()
                                 .string("/corvanel/trigger")
                                 .string(",ifsbTFN")
                                 .int32(60)
                                 .float32(1.5f)
                                 .string("text")
                                 .word(5)
                                 .raw({1, 2, 3, 4, 5, 0, 0, 0});
    const auto complete = parse(full);
    ASSERT_TRUE(complete);
    // Seven tags give seven arguments, because T, F and N count although they have no data. This
    // shows that the cuts below start from a message that reads completely.
    EXPECT_EQ(complete->arguments.size(), 7u);
    for (std::size_t size = 0; size < full.bytes().size(); ++size) {
        // A copy of its own for each cut, so that a read past the end leaves the buffer and does
        // not land in the rest of the full message.
        const std::vector<std::uint8_t> cut(full.bytes().begin(),
                                            full.bytes().begin() + std::ptrdiff_t(size));
        const auto partial = parse(cut);
        // A cut may give no message or a shorter one; the only fixed rule here is that it never
        // gains arguments.
        if (partial) {
            EXPECT_LE(partial->arguments.size(), 7u) << size;
        }
    }
}

TEST(OscMessageParserHostileInput, RandomBytesNeverCrash) {
    std::mt19937 random(9000);
    std::uniform_int_distribution<int> count(0, 64);
    std::uniform_int_distribution<int> byte(0, 255);
    // Holds the tags the parser reads, the unknown h, and 0, which ends the tag string early.
    const std::vector<std::uint8_t> tags = {'i', 'f', 's', 'b', 'T', 'F', 'N', 'h', 0};
    std::uniform_int_distribution<std::size_t> tag(0, tags.size() - 1);
    std::size_t messages = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes;
        // Every other datagram starts like a message, so that the argument readers get random
        // tags and random data too.
        if (round % 2) {
            // The comma goes in through raw, because string would add a NUL and padding and so
            // close the tag string before the random tags.
            bytes = OscDatagram().string("/x").raw({','}).bytes();
            // Dividing by 4 gives 0 to 16 tags, against up to 64 random bytes after them.
            for (int n = count(random) / 4; n > 0; --n)
                bytes.push_back(tags[tag(random)]);
        }
        for (int n = count(random); n > 0; --n)
            bytes.push_back(std::uint8_t(byte(random)));
        messages += parse(bytes) ? 1 : 0;
    }
    // Keeps the test from passing on nothing: the odd rounds begin with a complete address "/x",
    // so a sum of 0 would mean that the parser refused even those.
    EXPECT_GT(messages, 0u);
}
