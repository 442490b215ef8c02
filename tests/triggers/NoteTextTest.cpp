/*
 * Checks that NoteText::parse gives a number only if the text left after the trim is an optional
 * sign followed by ASCII digits that fit 64 bits. The first test takes the QString overload
 * through the different trims, the second the byte overload, which has no trim. No note range
 * applies at this level: 200 and -5 come back unchanged, so callers must check the range
 * themselves.
 */
#include "triggers/NoteText.h"

#include <gtest/gtest.h>

using Trim = NoteText::Trim;

// The trims differ in what they remove: spacesAndTabs leaves a line break, whitespace removes it,
// and blanks removes Unicode spaces such as U+00A0 but again no line break. The smallest value has
// no positive counterpart in 64 bits, so a reader that collects the digits first and negates
// afterwards would lose it.
TEST(NoteTextTest, ReadsSignedDigitsAfterTheFieldsOwnTrim) {
    struct Case {
        const char* text;
        Trim trim;
        std::optional<qint64> expected;
    };
    const QList<Case> cases{
        {"61", Trim::none, 61},
        {"  61", Trim::spacesAndTabs, 61},
        {"\t61 ", Trim::spacesAndTabs, 61},
        {"61\n", Trim::spacesAndTabs, std::nullopt}, // the note cells keep line breaks
        {"61\n", Trim::whitespace, 61},
        {"\u00a061\u2009\t", Trim::blanks, 61}, // the mapping fields trim every Unicode space
        {"\u00a061", Trim::spacesAndTabs, std::nullopt},
        {"61\n", Trim::blanks, std::nullopt},
        {" 64", Trim::none, std::nullopt}, // Quick Add's Note field is read as typed
        {"+7", Trim::none, 7},
        {"007", Trim::none, 7},
        {"-0", Trim::none, 0},
        {"-5", Trim::none, -5},
        {"200", Trim::none, 200},
        {"6 1", Trim::spacesAndTabs, std::nullopt},
        {"1e2", Trim::none, std::nullopt},
        {"0x3", Trim::none, std::nullopt},
        {"+", Trim::none, std::nullopt},
        {"-", Trim::none, std::nullopt},
        {"", Trim::whitespace, std::nullopt},
        {"1.5", Trim::none, std::nullopt},
        {"٣", Trim::none, std::nullopt}, // digits of other scripts are no ASCII digits
        {"9223372036854775807", Trim::none, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", Trim::none, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", Trim::none, std::nullopt},
        {"-9223372036854775809", Trim::none, std::nullopt},
    };
    for (const Case& row : cases) {
        // Names the row in a failure, since the check below prints only the two results.
        SCOPED_TRACE(row.text);
        EXPECT_EQ(NoteText::parse(QString::fromUtf8(row.text), row.trim), row.expected);
    }
}

// A remote-control path names its note in bytes, untrimmed.
TEST(NoteTextTest, ReadsThePathsBytesUntrimmed) {
    EXPECT_EQ(NoteText::parse(QByteArrayView("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(NoteText::parse(QByteArrayView("+0")), 0);
    EXPECT_EQ(NoteText::parse(QByteArrayView("64")), 64);
    // "\xd9\xa3" is the UTF-8 form of the Arabic-Indic digit three. The last literal is split
    // because "\xb74" would be read as one hex escape.
    for (const QByteArrayView text :
         {"", "+", "-", " 7", "7 ", "0x7", "7.0", "--7", "\xd9\xa3", "6\xb7" "4"})
        EXPECT_FALSE(NoteText::parse(text)) << text.toByteArray().toHex().constData();
}
