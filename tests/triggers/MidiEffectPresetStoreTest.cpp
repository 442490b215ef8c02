/*
 * Checks how MIDI effect presets and note mappings survive in the defaults: what a newly built
 * store reads, what each change writes back, and what becomes of values that cannot be read. The
 * tests play a restart by building a second MidiEffectPresetStore over the same UserDefaults, so
 * whatever the second one shows must have been written by the first. A first start is compared
 * with a table of expected built-ins. The later cases put damaged JSON under the two keys before
 * building the store, then compare its lists, the stored JSON and the recorded log lines.
 */
#include "support/LogCapture.h"
#include "support/RecordedEventLog.h"

#include "platform/UserDefaults.h"
#include "triggers/MidiEffectPresetStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// Both keys are spelled out here and not taken from the store, so a changed key makes these tests
// fail. Lists already saved under the old key would no longer be found.
const QString presetsKey = QStringLiteral("MidiEffectEngine.presets.v1");
const QString mappingsKey = QStringLiteral("MidiEffectEngine.mappings.v1");

// Differs from the built-ins in mode (toggle), attack (0.1, not 0) and sustain (0.8, not 1.0), so
// a field lost on the way through the defaults and refilled with a built-in's value shows up as a
// difference.
MidiEffectPreset togglePreset() {
    MidiEffectLayer glitch;
    glitch.effectID = "glitch";
    glitch.parameterValues = {{"glitch.intensity", 0.8f}, {"glitch.blockHeight", 0.6f}};
    MidiEffectLayer split;
    split.effectID = "rgbSplit";
    split.parameterValues = {{"rgbsplit.amount", 0.5f}};
    MidiEffectPreset preset;
    preset.name = "Held Glitch";
    preset.effectLayers = {glitch, split};
    preset.mode = MidiEffectTriggerMode::toggle;
    preset.duration = 1.0;
    preset.envelope = {.attack = 0.1, .sustain = 0.8, .release = 0.5};
    return preset;
}

// Sets no ID, and the tests rely on each new mapping having one of its own: two mappings built
// here for the same note and preset still count as different entries.
MidiEffectMapping mapping(int note, const QUuid& presetID) {
    MidiEffectMapping mapping;
    mapping.note = note;
    mapping.presetID = presetID;
    return mapping;
}

// Leaves out mode, attack and sustain because all built-ins share them: oneShot, 0 and 1.0. The
// layers are a list of pairs and not a map, since their order is compared too.
struct BuiltIn {
    const char* name;
    QList<std::pair<const char*, QMap<QString, float>>> layers;
    double duration;
    double release;
};

// Builds the two parameters from the effect's ID: "subdrop" gives "subdrop.intensity" 1 and
// "subdrop.phase" 0. This fits only effects whose parameters start with the exact ID; rgbSplit's
// start with "rgbsplit" in lower case, so the table writes them out.
QMap<QString, float> impactValues(const QString& effectID) {
    return {{effectID + ".intensity", 1.0f}, {effectID + ".phase", 0.0f}};
}

// The order of the rows is part of the expectation: tests below take index 0 for Subdrop and index
// 1 for Flash. Of the thirteen rows only Glitch Burst has two layers, which makes 14 layers in
// all. A built-in added to the store needs a row here and new numbers in the tests that expect 13
// or 12.
const QList<BuiltIn>& builtIns() {
    static const QList<BuiltIn> table = {
        {"Subdrop", {{"subdrop", impactValues("subdrop")}}, 2.0, 1.5},
        {"Flash", {{"invert", {{"invert.intensity", 1.0f}}}}, 0.5, 0.4},
        {"Glitch Burst",
         {{"glitch", {{"glitch.intensity", 0.8f}, {"glitch.blockHeight", 0.6f}}},
          {"rgbSplit", {{"rgbsplit.amount", 0.5f}}}},
         1.0,
         0.7},
        {"Shockwave", {{"shockwave", impactValues("shockwave")}}, 1.5, 1.2},
        {"Whiteout", {{"whiteout", impactValues("whiteout")}}, 0.8, 0.6},
        {"Zoom Punch", {{"zoompunch", impactValues("zoompunch")}}, 1.0, 0.8},
        {"Glitch Slam", {{"glitchslam", impactValues("glitchslam")}}, 0.6, 0.4},
        {"Spin Kick", {{"spinkick", impactValues("spinkick")}}, 1.2, 1.0},
        {"Bass Shake", {{"bassshake", impactValues("bassshake")}}, 1.4, 1.1},
        {"Chroma Pulse", {{"chromapulse", impactValues("chromapulse")}}, 1.0, 0.8},
        {"Lightning", {{"lightning", impactValues("lightning")}}, 0.7, 0.5},
        {"Vortex", {{"vortex", impactValues("vortex")}}, 1.3, 1.0},
        {"Smear", {{"smear", impactValues("smear")}}, 0.9, 0.7},
    };
    return table;
}

// Returns a copy, so a caller can walk the IDs while the store's own list shrinks.
std::set<QUuid> presetIDs(const QList<MidiEffectPreset>& presets) {
    std::set<QUuid> ids;
    for (const MidiEffectPreset& preset : presets)
        ids.insert(preset.id);
    return ids;
}

} // namespace

// The order of the members matters: the store's path comes from dir, so dir must be made first,
// and it is then also destroyed last. GoogleTest makes a new fixture for each test, so every test
// begins with empty defaults.
struct MidiEffectPresetStoreTest : testing::Test {
    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    RecordedEventLog eventLog;
};

TEST_F(MidiEffectPresetStoreTest, AFirstStartStoresTheBuiltInPresetsAndNoMappings) {
    // Building the store is enough to seed and save the built-ins; no call to saveEffects()
    // follows before the defaults are checked.
    MidiEffectPresetStore presets(store, eventLog);

    // Stops the test on a wrong size, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(presets.presets().size(), builtIns().size());
    // Holds preset and layer IDs together, so an ID shared between a preset and a layer would also
    // bring the count below 27.
    std::set<QUuid> ids;
    for (qsizetype i = 0; i < builtIns().size(); ++i) {
        const BuiltIn& expected = builtIns()[i];
        const MidiEffectPreset preset = presets.presets()[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(preset.name, expected.name);
        EXPECT_EQ(preset.mode, MidiEffectTriggerMode::oneShot);
        EXPECT_EQ(preset.duration, expected.duration);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. For Flash the expected envelope is 0, 1.0, 0.4.
        EXPECT_EQ(preset.envelope, (EffectEnvelope{0, 1.0, expected.release}));
        ASSERT_EQ(preset.effectLayers.size(), expected.layers.size());
        for (qsizetype l = 0; l < expected.layers.size(); ++l) {
            EXPECT_EQ(preset.effectLayers[l].effectID, expected.layers[l].first);
            EXPECT_EQ(preset.effectLayers[l].parameterValues, expected.layers[l].second);
            ids.insert(preset.effectLayers[l].id);
        }
        ids.insert(preset.id);
    }
    EXPECT_EQ(ids.size(), 13u + 14u); // every preset and layer has its own new ID
    EXPECT_TRUE(presets.mappings().isEmpty());

    EXPECT_EQ(store.jsonValue(presetsKey)->toArray().size(), 13);
    // An absent key would fail here: the empty mapping list has to be written as an empty array.
    EXPECT_EQ(store.jsonValue(mappingsKey), QJsonValue(QJsonArray{}));
    EXPECT_FALSE(store.contains(presetsKey + ".unreadable"));
}

TEST_F(MidiEffectPresetStoreTest, StoredListsReadBackFieldForField) {
    const MidiEffectPreset preset = togglePreset();
    MidiEffectMapping dynamic = mapping(36, preset.id);
    dynamic.velocityMode = MidiEffectVelocityMode::dynamic;
    // No preset has this ID. The mapping must still be saved and read back, not dropped as an
    // orphan.
    const MidiEffectMapping unmatched = mapping(40, QUuid::createUuid());
    {
        MidiEffectPresetStore presets(store, eventLog);
        presets.setPresets({preset});
        presets.setMappings({dynamic, unmatched});
        // The two setters change the lists in memory only. Without this call the second store
        // would read the built-ins that the first one saved when it was made.
        presets.saveEffects();
    }
    MidiEffectPresetStore restored(store, eventLog);
    ASSERT_EQ(restored.presets().size(), 1);
    EXPECT_EQ(restored.presets().first(), preset);
    EXPECT_EQ(restored.mappings(), (QList<MidiEffectMapping>{dynamic, unmatched}));

    // A member the record does not know is ignored.
    QJsonArray stored = store.jsonValue(presetsKey)->toArray();
    QJsonObject withExtra = stored.first().toObject();
    withExtra.insert("colour", "red");
    // The object taken from the array is a copy, so the changed one has to be put back before the
    // array is stored.
    stored.replace(0, withExtra);
    store.setJson(presetsKey, stored);
    EXPECT_EQ(MidiEffectPresetStore(store, eventLog).presets(), QList<MidiEffectPreset>{preset});
}

TEST_F(MidiEffectPresetStoreTest, AddingAMappingReplacesTheMappingsOfItsNote) {
    MidiEffectPresetStore presets(store, eventLog);
    const QUuid flash = presets.presets()[1].id;
    const MidiEffectMapping old36 = mapping(36, flash);
    const MidiEffectMapping note40 = mapping(40, flash);
    presets.setMappings({old36, note40});

    const MidiEffectMapping new36 = mapping(36, presets.presets()[2].id);
    presets.addEffectMapping(new36);
    // The new mapping goes to the end and does not take the place of the old one: {old36, note40}
    // becomes {note40, new36}.
    const QList<MidiEffectMapping> expected{note40, new36};
    EXPECT_EQ(presets.mappings(), expected);
    // Adding saves by itself, unlike setMappings(), so a second store already sees the change.
    EXPECT_EQ(MidiEffectPresetStore(store, eventLog).mappings(), expected);
}

TEST_F(MidiEffectPresetStoreTest, UpdatingReplacesInPlaceAndAnUnknownIDStoresNothing) {
    MidiEffectPresetStore presets(store, eventLog);
    const QUuid flash = presets.presets()[1].id;
    const MidiEffectMapping first = mapping(36, flash);
    const MidiEffectMapping second = mapping(40, flash);
    presets.setMappings({first, second});

    MidiEffectMapping moved = first;
    // Leaves two mappings on note 40. Updating matches by ID and keeps the position, and unlike
    // adding it does not remove other mappings of the same note.
    moved.note = 40;
    presets.updateEffectMapping(moved);
    EXPECT_EQ(presets.mappings(), (QList<MidiEffectMapping>{moved, second}));
    EXPECT_EQ(presets.mappingForNote(40)->id, first.id); // the first of the two counts

    MidiEffectPreset renamed = presets.presets()[1];
    renamed.name = "Blink";
    presets.updatePreset(renamed);
    EXPECT_EQ(presets.presets()[1], renamed);
    EXPECT_EQ(MidiEffectPresetStore(store, eventLog).presets()[1], renamed);

    // Set up only after the seeding and the successful updates, so it counts writes from the two
    // calls with unknown IDs alone.
    QSignalSpy writes(&store, &UserDefaults::valueChanged);
    // The preset exists, but the mapping was just built and its ID is not in the list, so nothing
    // is replaced or added.
    presets.updateEffectMapping(mapping(50, flash));
    MidiEffectPreset stranger = renamed;
    // Only the ID differs from a stored preset, which shows that the name plays no part in the
    // match.
    stranger.id = QUuid::createUuid();
    presets.updatePreset(stranger);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(presets.presets().size(), 13);
    EXPECT_EQ(presets.mappings().size(), 2);
}

TEST_F(MidiEffectPresetStoreTest, DeletingAPresetTakesItsMappingsAlong) {
    MidiEffectPresetStore presets(store, eventLog);
    const QUuid flash = presets.presets()[1].id;
    const MidiEffectMapping other = mapping(50, presets.presets()[0].id);
    // The two mappings of the deleted preset stand on either side of an unrelated one, so the
    // removal has to go through the whole list and not stop at the first match.
    presets.setMappings({mapping(36, flash), other, mapping(40, flash)});
    QSignalSpy deleted(&presets, &MidiEffectPresetStore::presetDeleted);

    presets.deletePreset(flash);
    EXPECT_FALSE(presets.presetWithID(flash));
    EXPECT_EQ(presets.presets().size(), 12);
    EXPECT_EQ(presets.mappings(), QList<MidiEffectMapping>{other});
    ASSERT_EQ(deleted.count(), 1);
    // Reads the first argument of the first emission, which must be the deleted preset's ID.
    EXPECT_EQ(deleted.first().first().toUuid(), flash);

    const MidiEffectPresetStore restored(store, eventLog);
    // Neither list was saved by hand: deleting a preset writes both the shorter preset list and
    // the remaining mappings.
    EXPECT_EQ(restored.presets(), presets.presets());
    EXPECT_EQ(restored.mappings(), QList<MidiEffectMapping>{other});
}

// A stored preset list that is empty is treated like a first start, so the built-ins are seeded
// again. They get new IDs each time, so a reference to a preset of the earlier set finds nothing
// in the new one.
TEST_F(MidiEffectPresetStoreTest,
       DeletingEveryPresetBringsTheBuiltInsBackWithNewIDsAtTheNextStart) {
    std::set<QUuid> before;
    {
        MidiEffectPresetStore presets(store, eventLog);
        before = presetIDs(presets.presets());
        presets.addEffectMapping(mapping(36, presets.presets()[0].id));
        // Walks the copied set, since each deletion changes the store's list. The mapping on note
        // 36 disappears together with its preset.
        for (const QUuid& id : before)
            presets.deletePreset(id);
        EXPECT_TRUE(presets.presets().isEmpty());
        EXPECT_TRUE(presets.mappings().isEmpty());
    }
    const MidiEffectPresetStore restarted(store, eventLog);
    ASSERT_EQ(restarted.presets().size(), 13);
    EXPECT_EQ(restarted.presets()[0].name, "Subdrop");
    for (const QUuid& id : presetIDs(restarted.presets()))
        EXPECT_FALSE(before.contains(id));
}

TEST_F(MidiEffectPresetStoreTest, ListsReplacedWithoutSavingAreNotStored) {
    // A project load replaces the lists in memory only: a restart brings the stored ones back.
    QList<MidiEffectPreset> stored;
    {
        MidiEffectPresetStore presets(store, eventLog);
        stored = presets.presets();
        presets.setPresets({togglePreset()});
        // Index 0 is the toggle preset by now, because setPresets() replaced the whole list.
        presets.setMappings({mapping(36, presets.presets()[0].id)});
    }
    const MidiEffectPresetStore restarted(store, eventLog);
    EXPECT_EQ(restarted.presets(), stored);
    EXPECT_TRUE(restarted.mappings().isEmpty());
}

namespace {

using MidiEffectPresetStoreHostileInput = MidiEffectPresetStoreTest;

// Starts from what toJson() writes, so each damaged case below is readable except for the one
// member it changes.
QJsonObject presetJson() {
    return togglePreset().toJson();
}

QJsonObject presetWithout(const char* key) {
    QJsonObject preset = presetJson();
    preset.remove(QLatin1String(key));
    return preset;
}

// Inserting under a key that exists replaces its value, so the result has the same members as a
// readable preset.
QJsonObject presetWith(const char* key, const QJsonValue& value) {
    QJsonObject preset = presetJson();
    preset.insert(QLatin1String(key), value);
    return preset;
}

// The preset ID is random and matches no preset, which reading a mapping does not mind.
QJsonObject mappingJson() {
    return mapping(36, QUuid::createUuid()).toJson();
}

QJsonObject mappingWith(const char* key, const QJsonValue& value) {
    QJsonObject mapping = mappingJson();
    mapping.insert(QLatin1String(key), value);
    return mapping;
}

// A QJsonDocument holds only an array or an object at its top, so the value is wrapped in an array
// to print any kind: 7 becomes "[7]".
std::string text(const QJsonValue& value) {
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// One fault rejects the whole list: the first case has a readable preset at index 0, yet the store
// ends up with the 13 built-ins and not with that one. A fault's place is written with indexes in
// brackets and members after dots, such as [0].envelope.release. A value that is no array has no
// such place and is reported as "not an array".
TEST_F(MidiEffectPresetStoreHostileInput, UnreadablePresetsAreKeptAsideAndTheBuiltInsTakeOver) {
    // Each stored value with the place of its fault, as the event log line names it.
    const std::pair<QJsonValue, const char*> cases[] = {
        {QJsonArray{presetJson(), presetWithout("envelope")}, "\"[1].envelope\""},
        {QJsonArray{presetWith("mode", "Toggle")}, "\"[0].mode\""},
        {QJsonArray{presetWith("envelope", QJsonObject{{"attack", 0}, {"sustain", 1}})},
         "\"[0].envelope.release\""},
        {QJsonArray{presetWith("id", "not a uuid")}, "\"[0].id\""},
        {QJsonArray{presetWith("name", QJsonValue::Null)}, "\"[0].name\""},
        {QJsonArray{presetWith("duration", "1")}, "\"[0].duration\""},
        {QJsonArray{presetWith("effectLayers", QJsonArray{QJsonObject{{"effectID", "invert"}}})},
         "\"[0].effectLayers[0].id\""},
        {QJsonArray{presetJson(), "a preset"}, "\"[1]\""},
        {QJsonArray{QJsonValue::Null}, "\"[0]\""},
        {QJsonObject{{"presets", QJsonArray{presetJson()}}}, "not an array"},
        {QJsonValue("[]"), "not an array"},
        {QJsonValue(7), "not an array"},
    };
    const QList<MidiEffectMapping> mappings{mapping(36, QUuid::createUuid())};
    for (const auto& [stored, fault] : cases) {
        SCOPED_TRACE(text(stored));
        // The cases share one fixture. Without this removal the copy kept for the previous case
        // would still be there when this one begins.
        store.remove(presetsKey + ".unreadable");
        store.setJson(presetsKey, stored);
        store.setJson(mappingsKey, QJsonArray{mappings.first().toJson()});
        // Has to exist before the store is built, as the reading and its log message happen in the
        // constructor.
        LogCapture log;
        eventLog.lines.clear();

        MidiEffectPresetStore presets(store, eventLog);
        ASSERT_EQ(presets.presets().size(), 13);
        EXPECT_EQ(presets.presets()[0].name, "Subdrop");
        // The mappings stay although the presets were replaced and none of the built-ins has the
        // ID they point to.
        EXPECT_EQ(presets.mappings(), mappings);
        // The built-ins are stored, the mappings rewritten from memory, the old bytes kept.
        EXPECT_EQ(store.jsonValue(presetsKey)->toArray().size(), 13);
        EXPECT_EQ(store.jsonValue(mappingsKey), QJsonValue(QJsonArray{mappings[0].toJson()}));
        EXPECT_EQ(store.jsonValue(presetsKey + ".unreadable"), stored);
        EXPECT_EQ(log.count("[MidiEffect] Stored MIDI effect presets could not be read"), 1);

        // One line for the event log, told while the store was made.
        const std::vector<RecordedEventLog::Line>& lines = eventLog.lines;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].message.startsWith("Stored MIDI effect presets could not be read"));
        // The quotes are part of the searched text, so the case expecting "[1]" in quotes does not
        // pass on a line that names "[1].envelope".
        EXPECT_TRUE(lines[0].message.contains(fault)) << lines[0].message.toStdString();
        EXPECT_TRUE(lines[0].message.endsWith(
            "they are kept under \"MidiEffectEngine.presets.v1.unreadable\""));
        EXPECT_TRUE(lines[0].isError);
    }
}

// Mappings have no built-ins to fall back on, so the store begins with an empty list, copies the
// unreadable value aside and leaves the original in place. The first save then overwrites the
// original, while the copy stays.
TEST_F(MidiEffectPresetStoreHostileInput, UnreadableMappingsLeaveTheListEmptyUntilTheNextSave) {
    const QJsonValue cases[] = {
        QJsonArray{mappingJson(), mappingWith("velocityMode", "soft")},
        QJsonArray{mappingWith("note", 36.5)},
        QJsonArray{mappingWith("presetID", 12)},
        QJsonObject{},
    };
    const MidiEffectPresetStore seeded(
        store, eventLog); // stores readable presets: nothing is seeded below
    for (const QJsonValue& stored : cases) {
        SCOPED_TRACE(text(stored));
        store.setJson(mappingsKey, stored);
        eventLog.lines.clear();
        const std::vector<RecordedEventLog::Line>& lines = eventLog.lines;
        {
            LogCapture log;
            MidiEffectPresetStore presets(store, eventLog);
            EXPECT_TRUE(presets.mappings().isEmpty());
            EXPECT_EQ(presets.presets().size(), 13);
            EXPECT_EQ(store.jsonValue(mappingsKey), stored); // left until the next save
            EXPECT_EQ(store.jsonValue(mappingsKey + ".unreadable"), stored);
            EXPECT_EQ(log.count("[MidiEffect] Stored MIDI effect mappings could not be read"), 1);

            // Adding saves, so the unreadable value under the main key gives way to an array with
            // this one mapping.
            presets.addEffectMapping(mapping(40, presets.presets()[0].id));
            EXPECT_EQ(store.jsonValue(mappingsKey)->toArray().size(), 1);
            EXPECT_EQ(store.jsonValue(mappingsKey + ".unreadable"), stored);
        }
        // Counted after the add as well: the load reports the fault once and the later save adds
        // no line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].message.startsWith("Stored MIDI effect mappings could not be read"));
    }
}

TEST_F(MidiEffectPresetStoreTest, AListWithoutAJsonFormKeepsItsStoredValue) {
    MidiEffectPresetStore presets(store, eventLog);
    const QJsonValue stored = *store.jsonValue(presetsKey);
    MidiEffectPreset endless = togglePreset();
    // JSON has no number for infinity, so the preset list cannot be written.
    endless.duration = std::numeric_limits<double>::infinity();
    presets.setPresets({endless});
    // Adding triggers a save, and the two lists are written independently: the presets keep their
    // earlier stored value while the mappings are stored with this one entry.
    presets.addEffectMapping(mapping(36, endless.id));
    EXPECT_EQ(store.jsonValue(presetsKey), stored);
    EXPECT_EQ(store.jsonValue(mappingsKey)->toArray().size(), 1);
}
