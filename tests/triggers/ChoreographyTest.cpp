/*
 * Checks how choreographies and their events are read from and written to JSON, and how a
 * parameter curve yields a value at a given time. Each row of the JSON tables has a name, an input
 * and the form expected when it is written back; a null form means that reading must fail, with
 * the given text in the error. Reading takes keyframes as they come, in whatever order, so
 * evaluating the curve has to cope with unsorted, duplicate and missing ones.
 */
#include "triggers/Choreography.h"
#include "support/JsonCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Numbers outside their range are corrected, while missing keys and wrong types are refused. A
// tempo of 0 or less has to be dropped before the limits 1 and 999 apply, or -5 would turn into 1
// instead of being left out. An error inside an event carries the path from the outer record, such
// as events[0].parameterCurves.
TEST(ChoreographyJson, ReadsAndWritesByTheStoredFormRules) {
    checkJsonCases<Choreography>({
        {"bpm absent stays absent", R"({"events":[],"beatsPerBar":4})",
         R"({"events":[],"beatsPerBar":4})"},
        {"bpm null is absent", R"({"events":[],"beatsPerBar":4,"bpm":null})",
         R"({"events":[],"beatsPerBar":4})"},
        {"bpm present, unknown keys ignored", R"({"events":[],"beatsPerBar":3,"bpm":128.5,"x":1})",
         R"({"events":[],"beatsPerBar":3,"bpm":128.5})"},
        {"beatsPerBar has no default", R"({"events":[]})", nullptr, "\"beatsPerBar\""},
        {"a bar of no beats becomes four", R"({"events":[],"beatsPerBar":0})",
         R"({"events":[],"beatsPerBar":4})"},
        {"a bar of negative beats becomes four", R"({"events":[],"beatsPerBar":-3})",
         R"({"events":[],"beatsPerBar":4})"},
        {"a huge tempo is held at 999", R"({"events":[],"beatsPerBar":4,"bpm":1e9})",
         R"({"events":[],"beatsPerBar":4,"bpm":999})"},
        {"a slow tempo is held at 1", R"({"events":[],"beatsPerBar":4,"bpm":0.25})",
         R"({"events":[],"beatsPerBar":4,"bpm":1})"},
        {"a tempo of 0 or below is no tempo", R"({"events":[],"beatsPerBar":4,"bpm":-5})",
         R"({"events":[],"beatsPerBar":4})"},
        {"events are required", R"({"beatsPerBar":4})", nullptr, "\"events\""},
        {"events must be an array", R"({"events":{},"beatsPerBar":4})", nullptr, "\"events\""},
        {"beatsPerBar must be whole", R"({"events":[],"beatsPerBar":4.5})", nullptr,
         "\"beatsPerBar\""},
        {"an event's fault names its place",
         R"({"events":[{"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom",
                        "startTime":0,"duration":1}],"beatsPerBar":4})",
         nullptr, "\"events[0].parameterCurves\""},
    });
}

// Of the event's keys only the label may be missing. Error paths start at the record being read,
// so here they begin with parameterCurves and not with events.
TEST(ChoreographyEventJson, ReadsAndWritesByTheStoredFormRules) {
    // The last row holds a number that is valid as a double but does not fit a float; it must fail
    // instead of being stored as infinity.
    checkJsonCases<ChoreographyEvent>({
        {"label absent stays absent; lower-case UUID written upper",
         R"({"id":"0b9e7c55-3f2a-4d61-8e0c-5a7b9d1e2f30","effectID":"zoom","startTime":1.5,
             "duration":2,"parameterCurves":[]})",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":1.5,
             "duration":2,"parameterCurves":[]})"},
        {"label and curves kept, null label absent",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"colorWash","startTime":0,
             "duration":4,"label":"Drop","parameterCurves":[{"id":"colorwash.hue",
             "keyframes":[{"position":0,"value":0.25},{"position":1,"value":0.75}]}]})",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"colorWash","startTime":0,
             "duration":4,"label":"Drop","parameterCurves":[{"id":"colorwash.hue",
             "keyframes":[{"position":0,"value":0.25},{"position":1,"value":0.75}]}]})"},
        {"missing parameterCurves",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "duration":1})",
         nullptr, "\"parameterCurves\""},
        {"missing effectID",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","startTime":0,"duration":1,
             "parameterCurves":[]})",
         nullptr, "\"effectID\""},
        {"startTime a text",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":"0",
             "duration":1,"parameterCurves":[]})",
         nullptr, "\"startTime\""},
        {"missing duration",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "parameterCurves":[]})",
         nullptr, "\"duration\""},
        {"label a number",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "duration":1,"parameterCurves":[],"label":1})",
         nullptr, "\"label\""},
        {"a keyframe without value",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "duration":1,"parameterCurves":[{"id":"zoom.amount","keyframes":[{"position":0}]}]})",
         nullptr, "\"parameterCurves[0].keyframes[0].value\""},
        {"a curve without id",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "duration":1,"parameterCurves":[{"keyframes":[]}]})",
         nullptr, "\"parameterCurves[0].id\""},
        {"a keyframe value beyond a 32-bit float",
         R"({"id":"0B9E7C55-3F2A-4D61-8E0C-5A7B9D1E2F30","effectID":"zoom","startTime":0,
             "duration":1,"parameterCurves":[{"id":"zoom.amount",
             "keyframes":[{"position":0,"value":1e300}]}]})",
         nullptr, "value"},
    });
}

TEST(ChoreographyJson, ReadingKeepsKeyframesAsStored) {
    // Out of order, out of range and duplicated: reading neither sorts nor checks.
    const auto curve = decodeRecord<ParameterCurve>(
        R"({"id":"zoom.amount","keyframes":[{"position":0.8,"value":2},{"position":-1,"value":0},
            {"position":0.8,"value":0.1}]})");
    // An assertion, because the lines below index the list.
    ASSERT_EQ(curve.keyframes.size(), 3);
    // Positions are doubles and compare exactly with the same decimal literal; values are floats,
    // hence the 0.1f below.
    EXPECT_EQ(curve.keyframes[0].position, 0.8);
    EXPECT_EQ(curve.keyframes[1].position, -1);
    EXPECT_EQ(curve.keyframes[2].value, 0.1f);
}

// Keeps the points in the order given, without sorting or merging, so tests can build steps and
// unordered curves. The id is the same throughout, as these tests look only at the keyframes.
ParameterCurve curveOf(std::initializer_list<std::pair<double, float>> points) {
    ParameterCurve curve;
    curve.id = QStringLiteral("zoom.amount");
    for (const auto& [position, value] : points)
        curve.keyframes.append({position, value});
    return curve;
}

// The position is elapsed / duration, or 0 if the duration is zero or negative. The value is
// blended within the first neighbouring pair that encloses the position; ahead of the first
// keyframe its value is held, and if no pair matches, the last value is used.
TEST(ParameterCurve, ValueFollowsTheKeyframes) {
    // Comparisons with NaN are false, so no pair can enclose such a position and the curve falls
    // through to its last value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        ParameterCurve curve;
        double elapsed;
        double duration;
        float expected;
    };
    const ParameterCurve ramp = curveOf({{0, 0}, {1, 1}});
    // Two keyframes share position 0.5. At exactly 0.5 the pair from 0 to 0.5 matches first and
    // gives 1. At 3 / 4 = 0.75 the last pair gives 0.2 + 0.4 * 0.5 = 0.4.
    const ParameterCurve step = curveOf({{0, 0}, {0.5, 1}, {0.5, 0.2f}, {1, 0.6f}});
    // At 0.6 the pair from 0.2 to 0.8 comes first in the list and gives 0.4 / 0.6, about 0.67.
    // Sorting the keyframes would select the pair from 0.5 to 0.8 and give about 0.33.
    const ParameterCurve unordered = curveOf({{0.2, 0}, {0.8, 1}, {0.5, 0}, {1, 0}});
    // In the row with a negative duration the first keyframe sits at 0.5, so position 0 lies
    // before it and its 0.3 is held.
    const std::vector<Case> cases{
        {"no keyframes", curveOf({}), 1, 4, 0},
        {"one keyframe at any time", curveOf({{0.3, 0.7f}}), 99, 4, 0.7f},
        {"one keyframe with zero duration", curveOf({{0.3, 0.7f}}), 1, 0, 0.7f},
        {"linear inside", ramp, 1, 4, 0.25f},
        {"before the start holds the first", ramp, -1, 4, 0},
        {"after the end holds the last", ramp, 5, 4, 1},
        {"zero duration evaluates at position 0", ramp, 3, 0, 0},
        {"negative duration evaluates at position 0", curveOf({{0.5, 0.3f}, {1, 1}}), 3, -2, 0.3f},
        {"exactly on a step holds the earlier keyframe", step, 2, 4, 1},
        {"after a step", step, 3, 4, 0.4f},
        {"at the end of a step curve", step, 4, 4, 0.6f},
        {"the first enclosing pair in list order wins", unordered, 0.6, 1,
         static_cast<float>(0.4 / 0.6)},
        {"NaN time falls back to the last value", curveOf({{0, 0.1f}, {1, 0.9f}}), nan, 1, 0.9f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(row.curve.value(row.elapsed, row.duration), row.expected);
    }
}

TEST(ParameterCurve, InterpolatesInSinglePrecision) {
    // The fraction is narrowed to a float before the blend, as the engine and the editor do.
    const ParameterCurve curve = curveOf({{0, 0.1f}, {1, 0.7f}});
    const float fraction = static_cast<float>(1.0 / 3.0);
    // Compared exactly, not within a tolerance: a blend done in double and narrowed at the end
    // could differ in the last bit.
    EXPECT_EQ(curve.value(1, 3), 0.1f + (0.7f - 0.1f) * fraction);
}

} // namespace
