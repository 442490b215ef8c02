/*
 * Checks three stages of a mapping list's life: reading it from JSON element by element, saving
 * and loading it through a settings store, and merging an imported list into the current one. The
 * reader and the store are given the same partly damaged list. The reader has to drop one element
 * and count it, while the store has to keep the original bytes once the shortened list is saved
 * over them.
 */
#include "audio/AudioMappingListReader.h"
#include "audio/AudioMappingMerge.h"
#include "audio/AudioMappingStore.h"
#include "support/TemporaryDefaults.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonValue parsedList(const char* json) {
    // The text must hold a JSON array. For anything else array() gives an empty list, so a typing
    // slip in a case would look like a list with no elements.
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

QStringList parametersOf(const QList<AudioMapping>& mappings) {
    QStringList parameters;
    for (const AudioMapping& mapping : mappings)
        parameters.append(mapping.parameterID);
    return parameters;
}

// Fields other than these two keep the defaults of AudioMapping. Leaving out the band gives rms,
// which the merge cases use to tell a second mapping of a parameter from the first.
AudioMapping mappingFor(const char* parameterID, AudioBand band = AudioBand::rms) {
    AudioMapping mapping;
    mapping.parameterID = QString::fromLatin1(parameterID);
    mapping.band = band;
    return mapping;
}

// Only the second element is bad, and only by its band, "bass" instead of "Bass". The other fields
// are well formed, so a skip can have no other cause.
constexpr const char* twoGoodOneBad =
    R"([{"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","parameterID":"zoom.amount","band":"Bass",
         "sensitivity":1,"smoothing":0.2},
        {"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEE1","parameterID":"blur.radius","band":"bass",
         "sensitivity":1,"smoothing":0.2},
        {"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEE2","parameterID":"hue.shift","band":"High",
         "sensitivity":2,"smoothing":0}])";

} // namespace

// One bad element does not spoil the list: three elements with one bad give two mappings, still in
// their order, and one skip. A value that is no list at all gives no mappings and counts as a
// single skip.
TEST(AudioMappingListReader, KeepsTheReadableMappingsAndNotesTheRest) {
    struct Case {
        const char* name;
        QJsonValue value;
        QStringList parameters;
        qsizetype skipped;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"an empty list", parsedList("[]"), {}, 0},
             {"a lower-case band skips its element only",
              parsedList(twoGoodOneBad),
              {"zoom.amount", "hue.shift"},
              1},
             {"an element that is no object", parsedList(R"([7])"), {}, 1},
             {"a value that is no list", QJsonValue(QStringLiteral("mappings")), {}, 1},
         }) {
        SCOPED_TRACE(c.name);
        const auto result = AudioMappingListReader::read(c.value);
        EXPECT_EQ(parametersOf(result.mappings), c.parameters);
        EXPECT_EQ(result.skipped.size(), c.skipped);
    }
}

TEST(AudioMappingStore, SavesAndLoadsTheList) {
    TemporaryDefaults defaults;
    AudioMappingStore store(defaults.store);
    // Nothing stored loads as nullopt, which callers can tell apart from a list that was saved
    // empty.
    EXPECT_EQ(store.load(), std::nullopt);

    const QList<AudioMapping> mappings{mappingFor("zoom.amount", AudioBand::bass),
                                       mappingFor("hue.shift", AudioBand::high)};
    store.save(mappings);
    const auto loaded = store.load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2);
    EXPECT_EQ((*loaded)[0].id, mappings[0].id);
    EXPECT_EQ((*loaded)[1].band, AudioBand::high);
    // The unreadable key is written only when something could not be read, so after a full round
    // trip it must be absent.
    EXPECT_FALSE(defaults.store.contains(AudioMappingStore::unreadableKey));

    store.save({});
    // Saving an empty list writes "[]" and does not remove the key.
    EXPECT_EQ(defaults.store.dataValue(AudioMappingStore::key), QByteArray("[]"));
}

// The first value is readable in part, the second is not JSON at all. Both still load as a list,
// and saving that list overwrites the only copy under the main key, so the exact old bytes must be
// found under the unreadable key afterwards.
TEST(AudioMappingStoreHostileInput, KeepsAnUnreadableValueAsideBeforeItIsReplaced) {
    for (const QByteArray& stored : {QByteArray(twoGoodOneBad), QByteArray("{not json")}) {
        SCOPED_TRACE(stored.constData());
        // New defaults for each value, so that bytes set aside in the first round cannot satisfy
        // the second.
        TemporaryDefaults defaults;
        defaults.store.setData(AudioMappingStore::key, stored);
        AudioMappingStore store(defaults.store);
        const auto loaded = store.load();
        ASSERT_TRUE(loaded);
        store.save(*loaded);
        EXPECT_EQ(defaults.store.dataValue(AudioMappingStore::unreadableKey), stored);
    }
}

// The bands show which mapping won, because rivals for one parameter differ in band. For
// zoom.amount imported as bass and then rms, {bass} means the first import was kept. With mid
// already in the list, {mid} means both imports were dropped.
TEST(AudioMappingMerge, KeepsExistingMappingsAndTheFirstImportedPerParameter) {
    struct Case {
        const char* name;
        QList<AudioMapping> current;
        QList<AudioMapping> imported;
        QList<AudioBand> bands;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a parameter mapped twice in the file, not in the list",
              {},
              {mappingFor("zoom.amount", AudioBand::bass), mappingFor("zoom.amount")},
              {AudioBand::bass}},
             {"a parameter already mapped",
              {mappingFor("zoom.amount", AudioBand::mid)},
              {mappingFor("zoom.amount", AudioBand::bass), mappingFor("zoom.amount")},
              {AudioBand::mid}},
             {"new parameters are appended in file order",
              {mappingFor("zoom.amount", AudioBand::mid)},
              {mappingFor("hue.shift", AudioBand::high), mappingFor("blur.radius")},
              {AudioBand::mid, AudioBand::high, AudioBand::rms}},
         }) {
        SCOPED_TRACE(c.name);
        QList<AudioBand> bands;
        for (const AudioMapping& mapping : mergeAudioMappings(c.current, c.imported))
            bands.append(mapping.band);
        EXPECT_EQ(bands, c.bands);
    }
}
