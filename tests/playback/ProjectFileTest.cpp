/*
 * Checks the stored form of a project: which documents are read, what is written back, and how bad
 * input is reported. The first test runs a table of JSON texts through decoding and encoding; the
 * others cover the song limit, the layout of the output and damaged bytes. Unreadable documents
 * must end in a DecodingError and values that cannot be written in an EncodingError, so the
 * failing cases look for the exception and, where it matters, its exact text. Two small checks of
 * the value types used beside the project close the file.
 */
#include "playback/ProjectFile.h"
#include "platform/DecodingError.h"
#include "platform/EncodingError.h"
#include "playback/AudioOutputDevice.h"
#include "playback/ClipState.h"
#include "support/JsonCases.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A song object that reads, for documents that need one.
#define SONG R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x"})"
// What SONG becomes once read and written: the missing url is filled with a placeholder address
// and the missing isLooping with false.
#define SONG_WRITTEN                                                                               \
    R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",)"                         \
    R"("url":"corvanel://unknown","isLooping":false})"

// A case gives a description, the input and the expected output; where the output is nullptr,
// reading must fail with a message containing the last text. Indexes in such a path count from 0,
// so "songs[2]" is the third song, after two good ones.
TEST(ProjectFileJson, ReadsAndWritesByTheStoredFormRules) {
    checkJsonCases<ProjectFile>({
        {"version 1 reads; the version read is written back", R"({"version":1,"songs":[]})",
         R"({"version":1,"songs":[]})"},
        {"version 99 reads", R"({"version":99,"songs":[)" SONG "]}",
         R"({"version":99,"songs":[)" SONG_WRITTEN "]}"},
        {"absent collections stay absent, null ones too",
         R"({"version":4,"songs":[],"audioMappings":null,"midiEffectPresets":null})",
         R"({"version":4,"songs":[]})"},
        {"empty collections are present",
         R"({"version":4,"songs":[],"audioMappings":[],"midiEffectPresets":[],
             "midiEffectMappings":[],"somethingElse":true})",
         R"({"version":4,"songs":[],"audioMappings":[],"midiEffectPresets":[],
             "midiEffectMappings":[]})"},
        {"missing version", R"({"songs":[]})", nullptr, "\"version\""},
        {"version a text", R"({"version":"4","songs":[]})", nullptr, "\"version\""},
        {"missing songs", R"({"version":4})", nullptr, "\"songs\""},
        {"one bad song anywhere fails the whole document",
         R"({"version":4,"songs":[)" SONG "," SONG R"(,{"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91",
             "note":1,"name":"x","generatorType":"noisefield"}]})",
         nullptr, "\"songs[2].generatorType\""},
        {"a bad audio band fails the document",
         R"({"version":4,"songs":[],"audioMappings":[{"id":"2C4E6A80-1B3D-4F57-9A1C-3E5F7A9B1D2F",
             "parameterID":"zoom.amount","band":"bass","sensitivity":1,"smoothing":0.2}]})",
         nullptr, "\"audioMappings[0].band\""},
        {"a bad preset mode fails the document",
         R"({"version":4,"songs":[],"midiEffectPresets":[{"id":"2C4E6A80-1B3D-4F57-9A1C-3E5F7A9B1D2F",
             "name":"p","effectLayers":[],"mode":"OneShot","duration":1,
             "envelope":{"attack":0,"sustain":1,"release":0}}]})",
         nullptr, "\"midiEffectPresets[0].mode\""},
        {"a mapping that is not an object fails the document",
         R"({"version":4,"songs":[],"midiEffectMappings":[3]})", nullptr,
         "\"midiEffectMappings[0]\""},
    });
}

#undef SONG
#undef SONG_WRITTEN

TEST(ProjectFile, RefusesMoreSongsThanAProjectMayHaveBeforeReadingAny) {
    // Entries that are no songs at all: the count is refused before any of them is read.
    const auto document = [](qsizetype count) {
        // Builds a list such as 3,3,3, with a comma before each entry but the first.
        QByteArray songs;
        for (qsizetype i = 0; i < count; ++i)
            songs += i == 0 ? "3" : ",3";
        return R"({"version":4,"songs":[)" + songs + "]}";
    };
    try {
        // One above the limit of 32 * 128 = 4096. The message names the count and not the first
        // entry, which shows that the count is checked first.
        ProjectFile::decode(document(ProjectFile::mostSongs + 1));
        ADD_FAILURE() << "the document was read";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The project has 4097 songs; a project may have "
                                                  "at most 4096 (32 for each of the 128 notes)."));
    }
    try {
        // Exactly 4096 passes the count, so the same kind of entries now fails one step later, at
        // the first that is not an object.
        ProjectFile::decode(document(ProjectFile::mostSongs));
        ADD_FAILURE() << "the entries were not read";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The value at \"songs[0]\" is not an object."));
    }
}

TEST(ProjectFile, EncodesPrettyPrintedWithSortedKeys) {
    ProjectFile project;
    Song song;
    song.name = QStringLiteral("B");
    song.url = QUrl(QStringLiteral("file:///a.mp4"));
    project.songs = {song};
    const QByteArray bytes = project.encode();
    // Fixes the indentation of two spaces per level, and "id" as the first key of a song.
    EXPECT_TRUE(bytes.startsWith("{\n  \"songs\": [\n    {\n      \"id\": ")) << bytes.constData();
    EXPECT_LT(bytes.indexOf("\"isLooping\""), bytes.indexOf("\"name\""));
    EXPECT_LT(bytes.indexOf("\"songs\""), bytes.indexOf("\"version\": 4"));
    EXPECT_FALSE(bytes.contains("null"));
    // A collection that was never set is left out altogether, not written as null or as an empty
    // list.
    EXPECT_FALSE(bytes.contains("audioMappings"));
    // The projects are compared through their JSON form after a full round trip.
    EXPECT_EQ(ProjectFile::decode(bytes).toJson(), project.toJson());
}

TEST(ProjectFile, RefusesToEncodeANumberThatJsonCannotHold) {
    ProjectFile project;
    Song song;
    // JSON has no notation for NaN. A single one, deep in a song's effect parameters, must stop
    // the encoding instead of producing a file that cannot be read back.
    song.effectState = EffectStateSnapshot{
        {{QStringLiteral("zoom"),
          true,
          {{QStringLiteral("zoom.amount"), std::numeric_limits<float>::quiet_NaN()}}}}};
    project.songs = {song};
    EXPECT_THROW(project.encode(), EncodingError);
}

class ProjectFileHostileInput : public ::testing::Test {};

TEST_F(ProjectFileHostileInput, DamagedBytesFailWithAClearError) {
    const QByteArray whole = ProjectFile{{}, {Song{}}, {}, {}, {}}.encode();
    // Besides cut-off documents and wrong top-level types, the list holds bytes that are not valid
    // UTF-8, 100000 open brackets, which could exhaust the stack of a reader that recurses without
    // limit, and 1e999, which is beyond the range of a double.
    const std::vector<QByteArray> damaged{
        QByteArray(),
        QByteArray("not json at all"),
        QByteArray("[1,2,3]"),
        QByteArray("\"a text\""),
        whole.left(whole.size() / 2),
        whole.left(whole.size() - 2),
        QByteArray("{\"version\":4,\"songs\":[{\"id\":\"\xff\xfe\"}]}"),
        QByteArray(100000, '['),
        QByteArray("{\"version\":1e999,\"songs\":[]}"),
    };
    for (const QByteArray& bytes : damaged) {
        // Shortened to 40 bytes, so that the long run of brackets does not flood the output.
        SCOPED_TRACE(bytes.left(40).constData());
        try {
            ProjectFile::decode(bytes);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            // The wording is left open; an exception of another type would not be caught here and
            // would fail the test.
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(ClipState, IsMadeFromItsExactRawValue) {
    EXPECT_EQ(fromRawValue<ClipState>(u"armed"), ClipState::armed);
    EXPECT_EQ(fromRawValue<ClipState>(u"idle"), ClipState::idle);
    // Matching respects case, and unknown or empty text gives no value instead of a default state.
    EXPECT_EQ(fromRawValue<ClipState>(u"Armed"), std::nullopt);
    EXPECT_EQ(fromRawValue<ClipState>(u""), std::nullopt);
    EXPECT_EQ(rawValue(ClipState::playing), QStringLiteral("playing"));
}

TEST(AudioOutputDevice, IsEqualOnlyWithTheSameIdAndName) {
    EXPECT_EQ((AudioOutputDevice{"hw:1", "USB"}), (AudioOutputDevice{"hw:1", "USB"}));
    // A device whose id stays the same but whose name changes counts as a different one.
    EXPECT_NE((AudioOutputDevice{"hw:1", "USB"}), (AudioOutputDevice{"hw:1", "USB Audio"}));
}

} // namespace
