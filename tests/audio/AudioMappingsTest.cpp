/*
 * Checks the list of mappings that the program edits and what each kind of change leaves in the
 * settings. Changes go through one AudioMappings object, and the tests then read the same defaults
 * through a new store, so they see what was written and not just what is in memory. Adding,
 * editing, removing, clearing and importing are stored, while a list set from a project is not.
 */
#include "audio/AudioMappings.h"
#include "audio/AudioMappingStore.h"
#include "support/TemporaryDefaults.h"

#include <gtest/gtest.h>

struct AudioMappingsTest : testing::Test {
    QList<AudioMapping> stored() {
        // A value that was never stored counts as an empty list here.
        return AudioMappingStore(defaults.store).load().value_or(QList<AudioMapping>{});
    }

    // Must stay declared before mappings, which is built from its store; members are initialised
    // in the order of declaration.
    TemporaryDefaults defaults;
    AudioMappings mappings{defaults.store};
};

TEST_F(AudioMappingsTest, AddsAParameterOnceWithTheDefaultsAndStoresIt) {
    mappings.addMapping("zoom.amount", AudioBand::rms);
    // The parameter is already mapped, so this call changes nothing and the band stays rms.
    mappings.addMapping("zoom.amount", AudioBand::bass);
    ASSERT_EQ(mappings.mappings().size(), 1);
    const AudioMapping added = mappings.mappings()[0];
    EXPECT_EQ(added.band, AudioBand::rms);
    EXPECT_EQ(added.sensitivity, 1.0f);
    EXPECT_EQ(added.smoothing, 0.2f);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].id, added.id);
    // A second object on the same defaults starts with the saved list.
    EXPECT_EQ(AudioMappings(defaults.store).mappings().size(), 1);
}

TEST_F(AudioMappingsTest, EditsAndRemovalsAreStored) {
    mappings.addMapping("zoom.amount", AudioBand::rms);
    mappings.addMapping("hue.shift", AudioBand::high);
    AudioMapping edited = mappings.mappings()[0];
    edited.sensitivity = 2.5f;
    mappings.updateMapping(edited);
    EXPECT_EQ(stored()[0].sensitivity, 2.5f);

    // This mapping has an id of its own. Updates match by id, so sharing the parameter zoom.amount
    // with a listed mapping is not enough to change that one.
    AudioMapping unknown;
    unknown.parameterID = "zoom.amount";
    mappings.updateMapping(unknown);
    EXPECT_EQ(mappings.mappings()[0].sensitivity, 2.5f);

    mappings.removeMapping(edited.id);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].parameterID, "hue.shift");
    mappings.clearMappings();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(AudioMappingsTest, ImportsMergeOrReplaceAndAreStored) {
    mappings.addMapping("zoom.amount", AudioBand::mid);
    AudioMapping imported;
    imported.parameterID = "zoom.amount";
    AudioMapping other;
    other.parameterID = "hue.shift";
    // With true the lists are merged: zoom.amount keeps its mid mapping, hue.shift is appended,
    // and two remain.
    mappings.importMappings({imported, other}, true);
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[0].band, AudioBand::mid);

    // With false the given list replaces the old one as it stands. Repeated parameters are not
    // filtered out, so the same mapping given twice makes two entries.
    mappings.importMappings({imported, imported}, false);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[1].id, imported.id);
    mappings.importMappings({}, false);
    EXPECT_TRUE(mappings.mappings().isEmpty());
}

TEST_F(AudioMappingsTest, AProjectsListReplacesTheListWithoutStoringIt) {
    mappings.addMapping("zoom.amount", AudioBand::mid);
    AudioMapping fromProject;
    fromProject.parameterID = "hue.shift";
    mappings.setMappings({fromProject});
    EXPECT_EQ(mappings.mappings()[0].id, fromProject.id);
    // The settings still hold the mapping added before the project's list came in.
    EXPECT_EQ(stored()[0].parameterID, "zoom.amount");
}
