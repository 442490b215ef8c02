/*
 * Checks that a snapshot holds the switch and parameter values of a manager's 26 effects, and that
 * restoring one writes them back by ID. A manager is changed through its effects or its parameter
 * cache and captured, and the snapshot is then restored into the same manager or another one,
 * directly or after a trip through JSON text. Whole managers are compared by the JSON of their
 * captures, which covers the switches and values in one check. Each test creates its own temporary
 * settings store.
 */
#include "platform/JsonReader.h"
#include "render/EffectManager.h"
#include "support/TemporaryDefaults.h"

#include <gtest/gtest.h>

namespace {

// The ID must be in the manager's cache; a missing one is reported by its name. The reference
// points into that cache, so it is usable only while the manager lives.
const ParameterBinding& binding(const EffectManager& manager, const char* parameterID) {
    const auto found = manager.parameterCache().constFind(QLatin1String(parameterID));
    EXPECT_NE(found, manager.parameterCache().cend()) << parameterID;
    return found.value();
}

float value(const EffectManager& manager, const char* parameterID) {
    return binding(manager, parameterID).get();
}

// Sets a few switches and values away from their defaults.
void disturb(EffectManager& manager) {
    manager.effect<ZoomEffect>().setIsOn(true);
    binding(manager, "zoom.amount").set(0.9f);
    binding(manager, "colorwash.hue").set(0.3f);
    manager.effect<SmearEffect>().setIsOn(true);
    binding(manager, "camera.flip").set(0);
}

using EffectState = EffectStateSnapshot::EffectState;

TEST(EffectSnapshotTest, CapturesEveryEffectInTheFixedOrderWithAllItsParameters) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    manager.effect<GlitchEffect>().setIsOn(true);
    const EffectStateSnapshot snapshot = manager.captureSnapshot();
    // Stops the test on a wrong count, because the loop below indexes 26 entries.
    ASSERT_EQ(snapshot.effects.size(), 26);
    for (qsizetype i = 0; i < 26; ++i) {
        const EffectState& state = snapshot.effects[i];
        SCOPED_TRACE(state.effectID.toStdString());
        EXPECT_EQ(state.effectID, EffectManager::effectIDs()[i]);
        const auto effect = manager.effects()[i];
        EXPECT_EQ(state.isOn, effect->isOn());
        const QList<EffectParameter> parameters = effect->parameters();
        // Equal sizes plus a match for each ID below leave no room for missing or extra values. A
        // missing ID reads as -1 there, which differs from the live value unless that is itself
        // -1.
        EXPECT_EQ(state.parameterValues.size(), parameters.size());
        for (const EffectParameter& parameter : parameters)
            EXPECT_EQ(state.parameterValues.value(parameter.id, -1), parameter.value.get());
    }
    EXPECT_TRUE(snapshot.effects[9].isOn); // glitch
    EXPECT_EQ(snapshot.effects[18].effectID, QStringLiteral("zoompunch"));
}

TEST(EffectSnapshotTest, RestoringACaptureBringsEverySwitchAndValueBack) {
    TemporaryDefaults settings;
    EffectManager manager(settings.store);
    const EffectStateSnapshot before = manager.captureSnapshot();
    disturb(manager);
    manager.restoreSnapshot(before);
    EXPECT_EQ(manager.captureSnapshot().toJson(), before.toJson());
}

TEST(EffectSnapshotTest, RestoresEntriesByTheRulesOfTheirIds) {
    struct Case {
        const char* name;
        QList<EffectState> entries;
        std::function<void(const EffectManager&)> check;
    };
    const std::vector<Case> cases{
        {"an empty snapshot changes nothing",
         {},
         [](const EffectManager& m) { EXPECT_EQ(m.tick(), 0); }},
        {"a misspelt effect is skipped with all its values",
         {{"Zoom", true, {{"zoom.amount", 0.8f}}}},
         [](const EffectManager& m) {
             // IDs are matched with their case: "Zoom" is not "zoom", and the valid zoom.amount
             // inside the entry is dropped along with it.
             EXPECT_FALSE(m.effect<ZoomEffect>().isOn());
             EXPECT_EQ(value(m, "zoom.amount"), 0.0f);
         }},
        {"an unknown parameter is ignored, the others set",
         {{"zoom", true, {{"zoom.amount", 0.8f}, {"zoom.nothing", 5}, {"zoom.centerX", 0.1f}}}},
         [](const EffectManager& m) {
             EXPECT_TRUE(m.effect<ZoomEffect>().isOn());
             EXPECT_EQ(value(m, "zoom.amount"), 0.8f);
             EXPECT_EQ(value(m, "zoom.centerX"), 0.1f);
         }},
        {"an entry may set another effect's parameter",
         {{"invert", true, {{"strobe.speed", 0.9f}}}},
         [](const EffectManager& m) {
             // Parameters are looked up by their full ID, not within the entry's effect, so strobe
             // gets a speed while its switch stays off.
             EXPECT_TRUE(m.effect<InvertEffect>().isOn());
             EXPECT_FALSE(m.effect<StrobeEffect>().isOn());
             EXPECT_EQ(value(m, "strobe.speed"), 0.9f);
         }},
        {"values outside the usual range pass unchanged",
         {{"vignette", false, {{"vignette.radius", -3.5f}, {"vignette.intensity", 42}}}},
         [](const EffectManager& m) {
             // Restoring does not clamp, and an entry that is off still has its values written.
             EXPECT_EQ(value(m, "vignette.radius"), -3.5f);
             EXPECT_EQ(value(m, "vignette.intensity"), 42.0f);
         }},
        {"a listed effect twice: the later entry wins",
         {{"mirror", true, {{"mirror.mode", 1}}}, {"mirror", false, {{"mirror.mode", 0.5f}}}},
         [](const EffectManager& m) {
             // Entries are applied in list order: the mode becomes 1, then 0.5.
             EXPECT_FALSE(m.effect<MirrorEffect>().isOn());
             EXPECT_EQ(value(m, "mirror.mode"), 0.5f);
         }},
        {"each write notifies: no batch",
         {{"whiteout", true, {{"whiteout.intensity", 0.4f}, {"whiteout.phase", 0.2f}}}},
         [](const EffectManager& m) {
             // One notification for the switch and one for each of the two values make 3.
             EXPECT_EQ(m.tick(), 3);
             EXPECT_FALSE(m.isBatchUpdating());
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new store and manager for each row keep one row's writes out of the next.
        TemporaryDefaults settings;
        EffectManager manager(settings.store);
        manager.restoreSnapshot(EffectStateSnapshot{row.entries});
        row.check(manager);
    }
}

TEST(EffectSnapshotTest, AStoredSnapshotRestoresLikeTheOriginal) {
    TemporaryDefaults settings;
    EffectManager source(settings.store);
    disturb(source);
    // 0.1 has no exact binary form, so this value would reveal digits lost in the text.
    binding(source, "hueshift.shift").set(0.1f);
    const EffectStateSnapshot original = source.captureSnapshot();
    const EffectStateSnapshot stored = EffectStateSnapshot::fromJson(
        JsonReader(QJsonDocument::fromJson(QJsonDocument(original.toJson()).toJson()).object()));

    EffectManager fromOriginal(settings.store);
    EffectManager fromStored(settings.store);
    fromOriginal.restoreSnapshot(original);
    fromStored.restoreSnapshot(stored);
    EXPECT_EQ(fromStored.captureSnapshot().toJson(), fromOriginal.captureSnapshot().toJson());
    // The comparison above would also pass if neither restore wrote a thing; this value shows that
    // the stored one did.
    EXPECT_EQ(value(fromStored, "hueshift.shift"), 0.1f);
}

} // namespace
