/*
 * Pins the JSON form of a snapshot: what is accepted, what is written back, and which field an
 * error names. A table of texts covers the structure, and a separate test writes floats to text
 * and reads them back to show that no bit is lost.
 */
#include "render/EffectStateSnapshot.h"
#include "support/JsonCases.h"

#include <gtest/gtest.h>

namespace {

// Reading is strict about types and required keys but tolerant of unknown ones: "extra" disappears
// on writing. The second "zoom" entry is kept, because order and repetition matter when a snapshot
// is restored.
TEST(EffectStateSnapshotJson, ReadsAndWritesByTheStoredFormRules) {
    // A row gives the input and the text expected back. Rejected inputs have nullptr instead,
    // followed by a part of the error that names the offending path. Nothing is coerced: the
    // number 1 is not a switch and the text "1" is not a value.
    checkJsonCases<EffectStateSnapshot>({
        {"an empty snapshot", R"({"effects":[]})", R"({"effects":[]})"},
        {"entries keep their order, duplicates and unknown keys dropped",
         R"({"effects":[{"effectID":"zoom","isOn":true,"parameterValues":{"zoom.amount":0.3,
             "zoom.centerX":0.5},"extra":1},{"effectID":"zoom","isOn":false,"parameterValues":{}}]})",
         R"({"effects":[{"effectID":"zoom","isOn":true,"parameterValues":{"zoom.amount":0.3,
             "zoom.centerX":0.5}},{"effectID":"zoom","isOn":false,"parameterValues":{}}]})"},
        {"values outside the usual range are kept",
         R"({"effects":[{"effectID":"strobe","isOn":false,"parameterValues":{"strobe.speed":-3.5}}]})",
         R"({"effects":[{"effectID":"strobe","isOn":false,"parameterValues":{"strobe.speed":-3.5}}]})"},
        {"missing effects", R"({})", nullptr, "\"effects\""},
        {"missing isOn", R"({"effects":[{"effectID":"zoom","parameterValues":{}}]})", nullptr,
         "\"effects[0].isOn\""},
        {"null effectID", R"({"effects":[{"effectID":null,"isOn":true,"parameterValues":{}}]})",
         nullptr, "\"effects[0].effectID\""},
        {"missing parameterValues", R"({"effects":[{"effectID":"zoom","isOn":true}]})", nullptr,
         "\"effects[0].parameterValues\""},
        {"isOn a number", R"({"effects":[{"effectID":"zoom","isOn":1,"parameterValues":{}}]})",
         nullptr, "\"effects[0].isOn\""},
        {"a parameter value that is a text",
         R"({"effects":[{"effectID":"zoom","isOn":true,"parameterValues":{"zoom.amount":"1"}}]})",
         nullptr, "\"effects[0].parameterValues.zoom.amount\""},
        {"a parameter value that is null",
         R"({"effects":[{"effectID":"zoom","isOn":true,"parameterValues":{"zoom.amount":null}}]})",
         nullptr, "zoom.amount"},
        {"parameterValues an array",
         R"({"effects":[{"effectID":"zoom","isOn":true,"parameterValues":[]}]})", nullptr,
         "\"effects[0].parameterValues\""},
    });
}

TEST(EffectStateSnapshotJson, FloatsRoundTripExactly) {
    EffectStateSnapshot snapshot;
    // None of these three floats is exact in binary, and 1e-7 also needs a very small magnitude to
    // survive the text.
    snapshot.effects.append({QStringLiteral("colorWash"),
                             true,
                             {{QStringLiteral("colorwash.hue"), 0.1f},
                              {QStringLiteral("colorwash.saturation"), 1.0f / 3.0f},
                              {QStringLiteral("colorwash.intensity"), 1e-7f}}});
    // The compact form puts no space after the colon, which the searches below rely on.
    const QByteArray text = QJsonDocument(snapshot.toJson()).toJson(QJsonDocument::Compact);
    // The shortest text of each float, not the digits of its widened double.
    EXPECT_TRUE(text.contains("\"colorwash.hue\":0.1")) << text.constData();
    // The check above would also match 0.10000000149, since that begins with 0.1, so the long form
    // has to be excluded separately.
    EXPECT_FALSE(text.contains("0.10000000149")) << text.constData();
    const auto read = decodeRecord<EffectStateSnapshot>(text.constData());
    // Compares the floats exactly, without a tolerance.
    EXPECT_EQ(read.effects.at(0).parameterValues, snapshot.effects.at(0).parameterValues);
}

} // namespace
