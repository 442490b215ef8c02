/*
 * Checks the JSON form of one mapping and the exact spelling of the band names. Each row of the
 * table holds an input object and then either the object expected when it is written back, or
 * nullptr with the quoted name of the field at fault.
 */
#include "audio/AudioMapping.h"
#include "support/JsonCases.h"

#include <gtest/gtest.h>

namespace {

// Numbers out of range are corrected, not refused: sensitivity is held to 0.1 to 3, so 10 becomes
// 3 and -2 becomes 0.1, and smoothing to 0 to 0.95, so 3 becomes 0.95 and -1 becomes 0. A missing,
// null or wrongly typed field refuses the whole mapping. The unknown key "other" is ignored and is
// not written back.
TEST(AudioMappingJson, ReadsAndWritesByTheStoredFormRules) {
    checkJsonCases<AudioMapping>({
        {"every band name is kept; lower-case UUID written upper",
         R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","parameterID":"zoom.amount","band":"RMS",
             "sensitivity":1.5,"smoothing":0.2,"other":1})",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"RMS",
             "sensitivity":1.5,"smoothing":0.2})"},
        {"sensitivity and smoothing are kept within their ranges",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Mid",
             "sensitivity":10,"smoothing":3})",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Mid",
             "sensitivity":3,"smoothing":0.95})"},
        {"negative sensitivity and smoothing are raised to their least",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Mid",
             "sensitivity":-2,"smoothing":-1})",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Mid",
             "sensitivity":0.1,"smoothing":0})"},
        {"band in lower case",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"rms",
             "sensitivity":1,"smoothing":0.2})",
         nullptr, "\"band\""},
        {"missing smoothing",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Bass",
             "sensitivity":1})",
         nullptr, "\"smoothing\""},
        {"null sensitivity",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Mid",
             "sensitivity":null,"smoothing":0.2})",
         nullptr, "\"sensitivity\""},
        {"parameter ID a number",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":7,"band":"High",
             "sensitivity":1,"smoothing":0.2})",
         nullptr, "\"parameterID\""},
    });
}

// These strings are the stored form, so changing one would make saved lists unreadable. Matching
// is by exact case: "High" is found and "HIGH" gives nullopt, which is also why a band of "rms" is
// refused above.
TEST(AudioBand, RawValuesAreExact) {
    EXPECT_EQ(rawValue(AudioBand::bass), QStringLiteral("Bass"));
    EXPECT_EQ(fromRawValue<AudioBand>(u"High"), AudioBand::high);
    EXPECT_EQ(fromRawValue<AudioBand>(u"HIGH"), std::nullopt);
}

} // namespace
