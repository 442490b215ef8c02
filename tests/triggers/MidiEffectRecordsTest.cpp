/*
 * Checks the JSON form of presets and mappings with tables of cases given to checkJsonCases. A row
 * holds a title, the JSON to read and the JSON expected when the record is written again. Rows
 * that must be refused have nullptr in place of the output, followed by the quoted path of the
 * member at fault. The last test uses no JSON text and sends a preset through toJson() and back.
 */
#include "support/JsonCases.h"
#include "triggers/MidiEffectMapping.h"
#include "triggers/MidiEffectPreset.h"

#include <gtest/gtest.h>

namespace {

// These are macros and not constants because the compiler joins neighbouring string literals only.
// The raw strings in the rows close before a macro and open again after it, so the pieces must
// bring their own braces while the rows supply the commas.
#define LAYER                                                                                      \
    R"({"id":"11111111-2222-4333-8444-555555555555","effectID":"glitch",)"                         \
    R"("parameterValues":{"glitch.intensity":0.8,"glitch.blockHeight":0.6}})"
#define ENVELOPE R"({"attack":0.1,"sustain":0.8,"release":0.5})"

// The first row is read and then written without its unknown member and with the preset's UUID in
// capitals. Each refused row has a single fault, so the expected path cannot be confused with
// another: "Toggle" fails where "toggle" is read, and the text "1" fails where the number 1 is
// read. Faults inside nested records carry the full path, such as effectLayers[0].parameterValues.
TEST(MidiEffectPresetJson, ReadsAndWritesByTheStoredFormRules) {
    checkJsonCases<MidiEffectPreset>({
        {"a toggle preset with a layer, lower-case UUID written upper",
         R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"Burst","effectLayers":[)" LAYER
         R"(],"mode":"toggle","duration":1,"envelope":)" ENVELOPE R"(,"unknown":[1]})",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"Burst","effectLayers":[)" LAYER
         R"(],"mode":"toggle","duration":1,"envelope":)" ENVELOPE "}"},
        {"mode with a capital letter",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"p","effectLayers":[],
             "mode":"Toggle","duration":1,"envelope":)" ENVELOPE "}",
         nullptr, "\"mode\""},
        {"no defaults: a missing envelope fails",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"p","effectLayers":[],
             "mode":"oneShot","duration":1})",
         nullptr, "\"envelope\""},
        {"null counts as missing",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":null,"effectLayers":[],
             "mode":"oneShot","duration":1,"envelope":)" ENVELOPE "}",
         nullptr, "\"name\""},
        {"an envelope without release",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"p","effectLayers":[],
             "mode":"oneShot","duration":1,"envelope":{"attack":0,"sustain":1}})",
         nullptr, "\"envelope.release\""},
        {"a layer without parameter values",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"p","mode":"oneShot","duration":1,
             "effectLayers":[{"id":"11111111-2222-4333-8444-555555555555","effectID":"invert"}],
             "envelope":)" ENVELOPE "}",
         nullptr, "\"effectLayers[0].parameterValues\""},
        {"duration a text",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","name":"p","effectLayers":[],
             "mode":"oneShot","duration":"1","envelope":)" ENVELOPE "}",
         nullptr, "\"duration\""},
    });
}

#undef LAYER
#undef ENVELOPE

// The preset ID only has to be a UUID; no preset with that ID exists here. "Flash" fails for its
// form and not because a preset of that name is absent.
TEST(MidiEffectMappingJson, ReadsAndWritesByTheStoredFormRules) {
    checkJsonCases<MidiEffectMapping>({
        {"a dynamic mapping",
         R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","note":36,
             "presetID":"11111111-2222-4333-8444-555555555555","velocityMode":"dynamic"})",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","note":36,
             "presetID":"11111111-2222-4333-8444-555555555555","velocityMode":"dynamic"})"},
        {"an unknown velocity mode",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","note":36,
             "presetID":"11111111-2222-4333-8444-555555555555","velocityMode":"velocity"})",
         nullptr, "\"velocityMode\""},
        {"a preset id that is no UUID",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","note":36,"presetID":"Flash",
             "velocityMode":"fixed"})",
         nullptr, "\"presetID\""},
        {"missing note",
         R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",
             "presetID":"11111111-2222-4333-8444-555555555555","velocityMode":"fixed"})",
         nullptr, "\"note\""},
    });
}

// The parameter values are floats and the comparison is exact, so the number written for 0.8f has
// to give the same float when it is read. The preset's own ID is not set here, so the one it is
// constructed with must survive the trip too.
TEST(MidiEffectPreset, WrittenAndReadBackIsEqualFieldForField) {
    MidiEffectPreset preset;
    preset.name = QStringLiteral("Two layers");
    preset.mode = MidiEffectTriggerMode::toggle;
    preset.duration = 1.0;
    preset.envelope = {0.1, 0.8, 0.5};
    preset.effectLayers = {{QUuid::createUuid(),
                            QStringLiteral("glitch"),
                            {{QStringLiteral("glitch.intensity"), 0.8f}}},
                           {QUuid::createUuid(),
                            QStringLiteral("rgbSplit"),
                            {{QStringLiteral("rgbsplit.amount"), 0.5f}}}};
    EXPECT_EQ(MidiEffectPreset::fromJson(JsonReader(preset.toJson())), preset);
}

} // namespace
