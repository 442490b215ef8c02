/*
 * Fixes the stored JSON form of a song and the names a song goes by, without a model or fixture.
 * The first test runs JSON texts through reading and writing, and the second goes the other way,
 * from a filled song to JSON and back. The third builds songs of each kind and compares their name
 * functions side by side. Project files depend on the first two and log texts on the third, so a
 * changed expectation here means a change in what is saved or shown.
 */
#include "playback/Song.h"
#include "support/JsonCases.h"

#include <gtest/gtest.h>

namespace {

// The written form has id, note, name, url and isLooping even if the last two were absent, and the
// other fields only when they are set. An empty customGeneratorKernelName counts as set and is
// kept. isToggleMode is read but not written: with note 36 it turns into stopNote 36, unless a
// stopNote such as 40 is given, which then wins. For optional keys null is the same as absent, but
// a null name is an error, because the name is required.
TEST(SongJson, ReadsAndWritesByTheStoredFormRules) {
    // A row holds its name, the input and the expected output; a null output marks input that must
    // be refused, followed by the key the error has to name. Types are not converted: the text
    // "60" is no note and 60.5 is not rounded. An id in braces is refused although QUuid itself
    // can parse that form. A fault in a nested object is reported with its path, as in
    // choreography.beatsPerBar. In the last row note and name are both wrong and note is reported,
    // so changing the order in which keys are read changes the message.
    checkJsonCases<Song>({
        {"a video song keeps every stored field",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":60,"name":"Intro",
             "url":"file:///show/My%20Clip.mp4","isLooping":true})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":60,"name":"Intro",
             "url":"file:///show/My%20Clip.mp4","isLooping":true})"},
        {"absent url and looping read as the unknown URL and false",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x"})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "url":"corvanel://unknown","isLooping":false})"},
        {"null means absent",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","url":null,
             "isLooping":null,"stopNote":null,"choreography":null,"effectState":null,
             "generatorType":null,"customGeneratorKernelName":null,"isfShaderName":null})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "url":"corvanel://unknown","isLooping":false})"},
        {"a lower-case UUID is read and written in upper case",
         R"({"id":"6a1f0c2e-1b7d-4c39-9e55-0d4b2a7c8e91","note":1,"name":"x"})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "url":"corvanel://unknown","isLooping":false})"},
        {"unknown keys, a stored bookmark and state are ignored",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","colour":"red",
             "bookmarkData":"AAAA","state":"playing"})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "url":"corvanel://unknown","isLooping":false})"},
        {"toggle mode without a stop note stops on the song's own note",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x","isToggleMode":true})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x",
             "url":"corvanel://unknown","isLooping":false,"stopNote":36})"},
        {"toggle mode with a null stop note stops on the song's own note",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x","isToggleMode":true,
             "stopNote":null})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x",
             "url":"corvanel://unknown","isLooping":false,"stopNote":36})"},
        {"an explicit stop note wins over toggle mode",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x","isToggleMode":true,
             "stopNote":40})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x",
             "url":"corvanel://unknown","isLooping":false,"stopNote":40})"},
        {"toggle mode off leaves the stop note absent",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x","isToggleMode":false})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":36,"name":"x",
             "url":"corvanel://unknown","isLooping":false})"},
        {"every optional field present",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":2,"name":"All",
             "url":"corvanel://generator/plasma","isLooping":false,"stopNote":3,
             "generatorType":"plasma","customGeneratorKernelName":"","isfShaderName":"Tunnel",
             "choreography":{"events":[],"beatsPerBar":3},
             "effectState":{"effects":[{"effectID":"invert","isOn":true,
                                        "parameterValues":{"invert.intensity":0.1}}]}})",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":2,"name":"All",
             "url":"corvanel://generator/plasma","isLooping":false,"stopNote":3,
             "generatorType":"plasma","customGeneratorKernelName":"","isfShaderName":"Tunnel",
             "choreography":{"events":[],"beatsPerBar":3},
             "effectState":{"effects":[{"effectID":"invert","isOn":true,
                                        "parameterValues":{"invert.intensity":0.1}}]}})"},
        {"missing id", R"({"note":1,"name":"x"})", nullptr, "\"id\""},
        {"missing note", R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","name":"x"})", nullptr,
         "\"note\""},
        {"missing name", R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1})", nullptr,
         "\"name\""},
        {"null name", R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":null})",
         nullptr, "\"name\""},
        {"id not a UUID", R"({"id":"clip-1","note":1,"name":"x"})", nullptr, "\"id\""},
        {"id in braces", R"({"id":"{6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91}","note":1,"name":"x"})",
         nullptr, "\"id\""},
        {"id a number", R"({"id":7,"note":1,"name":"x"})", nullptr, "\"id\""},
        {"note a text", R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":"60","name":"x"})",
         nullptr, "\"note\""},
        {"note not whole",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":60.5,"name":"x"})", nullptr,
         "\"note\""},
        {"url a number",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","url":5})", nullptr,
         "\"url\""},
        {"url empty",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","url":""})", nullptr,
         "\"url\""},
        {"looping a text",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","isLooping":"yes"})",
         nullptr, "\"isLooping\""},
        {"stop note a text",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","stopNote":"2"})",
         nullptr, "\"stopNote\""},
        {"generator with a capital letter",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","generatorType":"Plasma"})",
         nullptr, "\"generatorType\""},
        {"kernel name a number",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "customGeneratorKernelName":3})",
         nullptr, "\"customGeneratorKernelName\""},
        {"toggle mode a text",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x","isToggleMode":"true"})",
         nullptr, "\"isToggleMode\""},
        {"a fault inside the choreography fails the song",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":1,"name":"x",
             "choreography":{"events":[]}})",
         nullptr, "\"choreography.beatsPerBar\""},
        {"the first faulty key in reading order is reported",
         R"({"id":"6A1F0C2E-1B7D-4C39-9E55-0D4B2A7C8E91","note":"x","name":5})", nullptr,
         "\"note\""},
    });
}

TEST(SongJson, WritesNoNullNorRunTimeFields) {
    Song song;
    song.name = QStringLiteral("x");
    song.url = QUrl(QStringLiteral("file:///a.mp4"));
    // The bookmark and the state are set on purpose, so that their absence from the JSON means
    // they were left out and not that they were empty.
    song.bookmarkData = QByteArray("bookmark");
    song.state = ClipState::playing;
    const QJsonObject written = song.toJson();
    // QJsonObject gives its keys in sorted order, whatever order they were written in. The exact
    // list also rules out unset optional fields written as null.
    EXPECT_EQ(written.keys(), (QStringList{"id", "isLooping", "name", "note", "url"}));

    const Song read = Song::fromJson(JsonReader(written));
    EXPECT_FALSE(read.bookmarkData);
    // A song saved while it plays comes back idle, as playback does not carry over into a loaded
    // project.
    EXPECT_EQ(read.state, ClipState::idle);
    EXPECT_EQ(read.id, song.id);
}

// The event log names what a song plays: an ISF song whose shader draws it by its name (or the
// shader's), also when it names a generator as well; otherwise as it is shown.
TEST(Song, DisplayNameKernelNameAndPlayedNameFollowTheKindOfSong) {
    struct Case {
        const char* name;
        Song song;
        QString displayName;
        // No value means the song has no generator kernel, as for videos and plain ISF songs. That
        // differs from an empty text, which is a kernel name that happens to be empty.
        std::optional<QString> kernelName;
        bool isGenerator;
        QString playedName; // while its shader draws it, if it has one
    };
    // Builds a named video song and applies the row's change, so a row states only how it differs.
    // The file URL stays in place for the generator rows too, which shows that the generator
    // fields and not the URL decide the kind. Its escaped space and second dot check that the file
    // name is decoded and kept whole.
    auto song = [](auto change) {
        Song song;
        song.name = QStringLiteral("Given Name");
        song.url = QUrl(QStringLiteral("file:///show/Opening%20Act.final.mov"));
        change(song);
        return song;
    };
    const std::vector<Case> cases{
        {"video: the file name with extension, never the name", song([](Song&) {}),
         "Opening Act.final.mov", std::nullopt, false, "Opening Act.final.mov"},
        {"built-in generator: its display name whatever the name",
         song([](Song& s) { s.generatorType = GeneratorType::plasma; }), "Plasma", "plasma", true,
         "Plasma"},
        {"custom generator with a name",
         song([](Song& s) { s.customGeneratorKernelName = "warp"; }), "Given Name", "warp", true,
         "Given Name"},
        {"custom generator without a name", song([](Song& s) {
             // With the name cleared, the kernel name is the only thing left to show.
             s.customGeneratorKernelName = "warp";
             s.name.clear();
         }),
         "warp", "warp", true, "warp"},
        {"an empty kernel name still makes a generator song",
         song([](Song& s) { s.customGeneratorKernelName = ""; }), "Given Name", "", true,
         "Given Name"},
        {"ISF song without a name", song([](Song& s) {
             // The shader name stands in for the missing name, yet it is not a kernel name, so
             // that stays without a value.
             s.isfShaderName = "Tunnel";
             s.name.clear();
         }),
         "Tunnel", std::nullopt, true, "Tunnel"},
        {"a built-in generator wins over the other generator fields, but not as played",
         song([](Song& s) {
             // Both fields are set, and the two names part ways: displayName goes by the generator
             // and gives "Digital Rain", while playedName goes by the shader and so gives the
             // song's own name.
             s.isfShaderName = "Tunnel";
             s.generatorType = GeneratorType::digitalRain;
         }),
         "Digital Rain", "digitalRain", true, "Given Name"},
        {"an ISF song without a name that names a generator as well", song([](Song& s) {
             // The same clash without a name: the shown name is still the generator's "Plasma",
             // but the played name falls back to the shader's "Tunnel".
             s.isfShaderName = "Tunnel";
             s.generatorType = GeneratorType::plasma;
             s.name.clear();
         }),
         "Plasma", "plasma", true, "Tunnel"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.song.displayName(), row.displayName);
        EXPECT_EQ(row.song.generatorKernelName(), row.kernelName);
        EXPECT_EQ(row.song.isGeneratorSong(), row.isGenerator);
        EXPECT_EQ(row.song.playedName(), row.playedName);
        // With false the shader is not the one drawing, so the played name must equal the shown
        // name in every row, including those that have no shader.
        EXPECT_EQ(row.song.playedName(false), row.displayName) << "the generator plays";
    }
}

} // namespace
