/*
 * Fires notes and previews at the MIDI effect engine and checks the overlay it stores in a real
 * effect manager. A test maps a note to a preset or fires the preset directly, moves a manual
 * clock and ticks, then reads the overlay, the running effects and the published id sets. Firing
 * ticks once by itself, so its result can be read without another tick. Effect time comes only
 * from the manual clock; the engine's own timer merely decides when a tick happens. A note needs a
 * mapping, an existing preset and an effect manager, while a preview goes straight to the engine.
 */
#include "support/EffectFields.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordedEventLog.h"

#include "platform/UserDefaults.h"
#include "render/EffectManager.h"
#include "support/WaitUntil.h"
#include "triggers/MidiEffectEngine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The values are keyed by parameter id, whose prefix can differ from the effect id, as in rgbSplit
// and rgbsplit.amount.
MidiEffectLayer layer(const QString& effectID, QMap<QString, float> values = {}) {
    return {.effectID = effectID, .parameterValues = std::move(values)};
}

// The envelope is written as attack, sustain, release: the first and last are seconds, the middle
// is a level from 0 to 1. The id is left to its default, and the tests rely on it being different
// for each preset.
MidiEffectPreset preset(QList<MidiEffectLayer> layers, double duration, EffectEnvelope envelope,
                        MidiEffectTriggerMode mode = MidiEffectTriggerMode::oneShot) {
    return {.name = "Test",
            .effectLayers = std::move(layers),
            .mode = mode,
            .duration = duration,
            .envelope = envelope};
}

// By default there is no attack, so the level is full at once and falls over the last 0.4 s of the
// 0.5 s.
MidiEffectPreset flash(double duration = 0.5, EffectEnvelope envelope = {0, 1, 0.4}) {
    MidiEffectPreset flash =
        preset({layer("invert", {{"invert.intensity", 1.0f}})}, duration, envelope);
    flash.name = "Flash";
    return flash;
}

// The layer's own intensity of 0.1 must never show: an impact takes its level from the envelope,
// here the sustain.
MidiEffectPreset zoomPunch(double duration, double sustain) {
    return preset({layer("zoompunch", {{"zoompunch.intensity", 0.1f}})}, duration, {0, sustain, 0});
}

// The time counts from the firing, and the last field is how many effects are still running after
// the tick at that time.
struct Sample {
    double time;
    float invertIntensity;
    qsizetype runningEffects;
};

struct EnvelopeCase {
    const char* name;
    MidiEffectPreset preset;
    MidiEffectVelocityMode velocityMode;
    int velocity;
    std::vector<Sample> samples;
};

} // namespace

// The clock, store and manager are declared ahead of the engine that uses them, so the engine is
// destroyed before them.
struct MidiEffectEngineTest : testing::Test {
    MidiEffectEngineTest() {
        engine.setEffectManager(&manager);
        // Clears the preset list, so that only presets added by a test are in play.
        engine.setPresets({});
    }

    // Maps the note to the preset, adding the preset to the engine's list.
    void map(int note, const MidiEffectPreset& preset,
             MidiEffectVelocityMode mode = MidiEffectVelocityMode::fixed) {
        // Setting presets replaces the whole list, so the present one is copied and extended. The
        // note must not be mapped yet, because only the first mapping of a note counts.
        QList<MidiEffectPreset> presets = engine.presets();
        presets.append(preset);
        engine.setPresets(presets);
        MidiEffectMapping mapping;
        mapping.note = note;
        mapping.presetID = preset.id;
        mapping.velocityMode = mode;
        engine.addEffectMapping(mapping);
    }

    // The seconds are measured from the fixture's start, not from the previous tick, so calling
    // this twice with the same value lets no time pass.
    MidiEffectOverlay tickAt(double seconds) {
        clock.time = start + seconds;
        engine.tick();
        return manager.midiOverlay();
    }

    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    ManualClock clock;
    // Read from the clock's initial time, so it has to be declared after the clock.
    const double start = clock.time;
    EffectManager manager{store};
    RecordedEventLog eventLog;
    MidiEffectEngine engine{store, clock, eventLog};
};

// Runs one effect per row from firing to its end. The level rises over the attack, holds the
// sustain and falls to zero over the release, which in a one-shot lies at the end of the duration;
// in dynamic mode velocity / 127 scales it.
TEST_F(MidiEffectEngineTest, TheOverlayFollowsTheEnvelopeOverTime) {
    // Flash begins to fall at 0.5 - 0.4 = 0.1, so at 0.3 it is at 0.5 and at 0.45 at 0.05 / 0.4 =
    // 0.125. A release longer than the duration falls from the start at its own rate, 1 - 0.25 /
    // 1.0 = 0.75, and is cut off at the end. Where attack and release overlap, the attack alone
    // counts first: at 0.3 the level is 0.3 / 0.6 = 0.5, not reduced by the release, and at 0.6
    // the release gives 1 - 0.4 / 0.8 = 0.5.
    const std::vector<EnvelopeCase> cases = {
        {"one-shot Flash, fixed",
         flash(),
         MidiEffectVelocityMode::fixed,
         64,
         {{0, 1, 1}, {0.1, 1, 1}, {0.3, 0.5, 1}, {0.45, 0.125, 1}, {0.5, 0, 0}}},
        {"Flash, dynamic, velocity 100",
         flash(),
         MidiEffectVelocityMode::dynamic,
         100,
         {{0.05, 100.0f / 127, 1}, {0.3, 0.5f * 100 / 127, 1}, {0.5, 0, 0}}},
        {"attack 0.2, sustain 0.8, release 0.5, duration 2",
         flash(2.0, {0.2, 0.8, 0.5}),
         MidiEffectVelocityMode::fixed,
         127,
         {{0.1, 0.4, 1}, {0.2, 0.8, 1}, {1.0, 0.8, 1}, {1.5, 0.8, 1}, {1.75, 0.4, 1}, {2.0, 0, 0}}},
        {"release longer than the duration",
         flash(0.5, {0, 1, 1.0}),
         MidiEffectVelocityMode::fixed,
         127,
         {{0, 1, 1}, {0.25, 0.75, 1}, {0.49, 0.51f, 1}, {0.5, 0, 0}}},
        {"attack overlapping the release",
         flash(1.0, {0.6, 1, 0.8}),
         MidiEffectVelocityMode::fixed,
         127,
         {{0.3, 0.5, 1}, {0.6, 0.5, 1}, {0.8, 0.25, 1}, {1.0, 0, 0}}},
        {"one-shot without release",
         flash(1.0, {0, 0.9, 0}),
         MidiEffectVelocityMode::fixed,
         127,
         {{0, 0.9f, 1}, {0.99, 0.9f, 1}, {1.0, 0, 0}}},
        {"velocity above 127 is clamped to full level",
         flash(1.0, {0, 1, 0}),
         MidiEffectVelocityMode::dynamic,
         300,
         {{0.5, 1, 1}, {1.0, 0, 0}}},
        {"negative velocity is clamped to 0",
         flash(1.0, {0, 1, 0}),
         MidiEffectVelocityMode::dynamic,
         -20,
         {{0.5, 0, 1}, {1.0, 0, 0}}},
    };
    // Each row takes a fresh note, since an earlier row's mapping of the same note would win.
    int note = 30;
    for (const EnvelopeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Put back before the note is fired, so the effect starts at this time and the sample
        // times equal its age.
        clock.time = start;
        map(++note, row.preset, row.velocityMode);
        ASSERT_TRUE(engine.handleNoteOn(note, row.velocity));
        for (const Sample& sample : row.samples) {
            SCOPED_TRACE(sample.time);
            const MidiEffectOverlay overlay = tickAt(sample.time);
            EXPECT_NEAR(overlay[slot("invertIntensity")], sample.invertIntensity, 1e-5);
            EXPECT_EQ(engine.activeEffects().size(), sample.runningEffects);
            // The switch follows the running effect and not its level: with a negative velocity
            // the intensity is 0 but invert is still on.
            EXPECT_EQ(overlay[slot("invertIsOn")], sample.runningEffects ? 1.0f : 0.0f);
        }
        // The last sample of each row lies at the effect's end, so nothing may be left over for
        // the next row.
        EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
        EXPECT_TRUE(engine.activeEffectIDs().isEmpty());
        EXPECT_TRUE(engine.activePresetIDs().isEmpty());
        EXPECT_TRUE(manager.midiActiveEffectIDs().isEmpty());
        EXPECT_FALSE(engine.hasTickTimer());
    }
}

TEST_F(MidiEffectEngineTest, ANoteFiresAtOnceAndPublishesWhatRuns) {
    const MidiEffectPreset burst =
        preset({layer("glitch", {{"glitch.intensity", 0.8f}, {"glitch.blockHeight", 0.6f}}),
                layer("rgbSplit", {{"rgbsplit.amount", 0.5f}})},
               1.0, {0, 1, 0.7});
    // The mapping is in fixed mode, so velocity 100 does not scale the layer values and they
    // arrive in the overlay unchanged.
    map(36, burst);
    // Created before the firing, so the single signal expected at the end is the one for the
    // effects appearing.
    QSignalSpy effectIDsChanged(&engine, &MidiEffectEngine::activeEffectIDsChanged);

    EXPECT_TRUE(engine.handleNoteOn(36, 100));
    // The firing ticks at once: the next frame shows the effect.
    const MidiEffectOverlay overlay = manager.midiOverlay();
    EXPECT_EQ(overlay[slot("glitchIsOn")], 1.0f);
    EXPECT_EQ(overlay[slot("rgbSplitIsOn")], 1.0f);
    EXPECT_FLOAT_EQ(overlay[slot("glitchIntensity")], 0.8f);
    EXPECT_FLOAT_EQ(overlay[slot("glitchBlockHeight")], 0.6f);
    EXPECT_FLOAT_EQ(overlay[slot("rgbSplitAmount")], 0.5f);
    const QSet<QString> effectIDs{"glitch", "rgbSplit"};
    EXPECT_EQ(engine.activeEffectIDs(), effectIDs);
    EXPECT_EQ(manager.midiActiveEffectIDs(), effectIDs);
    EXPECT_EQ(engine.activePresetIDs(), QSet<QUuid>{burst.id});
    EXPECT_TRUE(engine.hasTickTimer());

    // A steady state announces nothing.
    tickAt(0.1);
    tickAt(0.2);
    EXPECT_EQ(effectIDsChanged.count(), 1);
}

// A false result means the note was not consumed, and nothing may have started: no effect, no
// timer and no overlay.
TEST_F(MidiEffectEngineTest, NotesThatFireNothingGoOnToTheSongTrigger) {
    map(36, flash());
    MidiEffectMapping orphan;
    orphan.note = 37;
    // A new random id, so no preset in the engine's list can match it.
    orphan.presetID = QUuid::createUuid();
    engine.addEffectMapping(orphan);

    EXPECT_FALSE(engine.handleNoteOn(35, 100)); // no mapping
    EXPECT_FALSE(engine.handleNoteOn(37, 100)); // its preset is gone
    // Note 36 has a mapping and a preset, so the absent manager is the one remaining reason for
    // the refusal.
    engine.setEffectManager(nullptr);
    EXPECT_FALSE(engine.handleNoteOn(36, 100)); // no effect manager
    EXPECT_TRUE(engine.activeEffects().isEmpty());
    EXPECT_FALSE(engine.hasTickTimer());
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
}

TEST_F(MidiEffectEngineTest, TheFirstMappingOfANoteCounts) {
    const MidiEffectPreset invert = flash();
    const MidiEffectPreset strobe = preset({layer("strobe")}, 1, {0, 1, 0});
    engine.setPresets({invert, strobe});
    MidiEffectMapping first;
    first.note = 36;
    first.presetID = invert.id;
    MidiEffectMapping second = first;
    // The copy carries over the first mapping's id as well, so it needs one of its own.
    second.id = QUuid::createUuid();
    second.presetID = strobe.id;
    engine.setMappings({first, second});

    EXPECT_TRUE(engine.handleNoteOn(36, 100));
    EXPECT_EQ(engine.activePresetIDs(), QSet<QUuid>{invert.id});
}

TEST_F(MidiEffectEngineTest, FireAndReleaseAreLogged) {
    map(36, flash());
    map(37, flash(), MidiEffectVelocityMode::dynamic);
    MidiEffectPreset held =
        preset({layer("invert"), layer("strobe")}, 1, {0, 1, 0.5}, MidiEffectTriggerMode::toggle);
    held.name = "Hold";
    map(38, held);
    LogCapture log;
    // In fixed mode the velocity of 20 plays no part and the log says 100%. In dynamic mode below,
    // 100 / 127 = 0.787 is logged as 79%.
    engine.handleNoteOn(36, 20);
    engine.handleNoteOn(37, 100);
    engine.handleNoteOn(38, 127);
    // The same note again releases the running toggle and does not fire it a second time, so the
    // log has a release line.
    engine.handleNoteOn(38, 127);
    EXPECT_EQ(log.messages("com.corvanel.app.effects"),
              (QStringList{
                  "[MidiEffect] Fire: \"Flash\" (note 36, oneShot, fixed 100%, layers: invert)",
                  "[MidiEffect] Fire: \"Flash\" (note 37, oneShot, vel 100 → 79%, layers: invert)",
                  "[MidiEffect] Fire: \"Hold\" (note 38, toggle, fixed 100%, layers: invert, "
                  "strobe)",
                  "[MidiEffect] Toggle release: \"Hold\" (note 38, layers: invert, strobe)",
              }));
}

TEST_F(MidiEffectEngineTest, AToggleHoldsUntilTheNextNoteReleasesIt) {
    const MidiEffectPreset held = preset({layer("invert", {{"invert.intensity", 1.0f}})}, 1.0,
                                         {0, 1, 0.5}, MidiEffectTriggerMode::toggle);
    map(40, held);
    ASSERT_TRUE(engine.handleNoteOn(40, 100));
    // Five times the preset's duration has passed: a toggle does not end with it, and its phase
    // stops at 1.
    EXPECT_FLOAT_EQ(tickAt(5.0)[slot("invertIntensity")], 1.0f);
    EXPECT_FLOAT_EQ(engine.activeEffects()[0].phase(5.0), 1.0f);

    // The release note consumes the note and takes effect at the next tick.
    ASSERT_TRUE(engine.handleNoteOn(40, 100));
    EXPECT_FLOAT_EQ(manager.midiOverlay()[slot("invertIntensity")], 1.0f);
    // The release started at 5.0 and lasts 0.5 s, so 0.25 s later half the level is left.
    EXPECT_FLOAT_EQ(tickAt(5.25)[slot("invertIntensity")], 0.5f);

    // A note during the release fires a new instance while the old one fades.
    clock.time = start + 5.3;
    // The old instance is already releasing, so there is no held one for this note to release and
    // a second one starts.
    ASSERT_TRUE(engine.handleNoteOn(40, 100));
    EXPECT_EQ(engine.activeEffects().size(), 2);
    // The old instance reaches its end at 5.0 + 0.5, while the new one stays held and keeps the
    // timer going.
    tickAt(5.5);
    ASSERT_EQ(engine.activeEffects().size(), 1);
    EXPECT_FALSE(engine.activeEffects()[0].isReleasing);
    EXPECT_TRUE(engine.hasTickTimer());
}

TEST_F(MidiEffectEngineTest, AToggleWithoutReleaseEndsAtTheFirstTickAfterItsRelease) {
    map(40, preset({layer("invert")}, 1.0, {0, 1, 0}, MidiEffectTriggerMode::toggle));
    engine.handleNoteOn(40, 100);
    tickAt(3.0);
    engine.handleNoteOn(40, 100);
    // Releasing only marks the effect; removing it is left to the tick.
    EXPECT_EQ(engine.activeEffects().size(), 1);
    // Ticks at the very time of the release: with a release of 0 no time has to pass for the
    // effect to end.
    EXPECT_EQ(tickAt(3.0), MidiEffectOverlay::zero());
    EXPECT_TRUE(engine.activeEffects().isEmpty());
    EXPECT_FALSE(engine.hasTickTimer());
}

// A preview has no note of its own, so the running effect is found by its preset and not by the
// note that fired it.
TEST_F(MidiEffectEngineTest, AToggleFiredForPreviewIsReleasedByAnyNoteOfItsPreset) {
    const MidiEffectPreset held =
        preset({layer("invert")}, 1.0, {0, 1, 0}, MidiEffectTriggerMode::toggle);
    map(40, held);
    engine.firePreset(held, 127);
    EXPECT_TRUE(engine.handleNoteOn(40, 100));
    EXPECT_TRUE(engine.activeEffects()[0].isReleasing);
}

// The effects are toggles and cannot run out during the test, so one can only disappear by being
// pushed out.
TEST_F(MidiEffectEngineTest, AFifthFiringDropsTheOldestEffect) {
    const QStringList effects{"invert", "strobe", "mirror", "zoom", "pixelate"};
    QList<QUuid> fired;
    for (const QString& effectID : effects) {
        const MidiEffectPreset held =
            preset({layer(effectID)}, 1.0, {0, 1, 0}, MidiEffectTriggerMode::toggle);
        engine.firePreset(held, 127);
        fired.append(held.id);
        EXPECT_LE(engine.activeEffects().size(), MidiEffectEngine::maximumActiveEffects);
    }
    ASSERT_EQ(engine.activeEffects().size(), 4);
    // The list stays in firing order with the oldest in front; the first preset is gone and the
    // second has moved up.
    EXPECT_EQ(engine.activeEffects()[0].presetID, fired[1]);
    EXPECT_EQ(engine.activeEffects()[3].presetID, fired[4]);
    const MidiEffectOverlay overlay = manager.midiOverlay();
    // The dropped effect has left the overlay already, without a further tick, because the firing
    // itself ticks after making room.
    EXPECT_EQ(overlay[slot("invertIsOn")], 0.0f);
    EXPECT_EQ(overlay[slot("pixelateIsOn")], 1.0f);
    EXPECT_EQ(engine.activeEffectIDs(), (QSet<QString>{"strobe", "mirror", "zoom", "pixelate"}));
}

TEST_F(MidiEffectEngineTest, TheStrongestImpactWinsAndTiesGoToTheEarlierEffect) {
    // 0.5 first (duration 2), 0.8 second (duration 1): the second's level and phase.
    engine.firePreset(zoomPunch(2.0, 0.5), 127);
    // The second effect starts 0.2 s later, so at 0.5 its phase is 0.3 / 1.0, while the first
    // one's would be 0.5 / 2 = 0.25.
    clock.time = start + 0.2;
    engine.firePreset(zoomPunch(1.0, 0.8), 127);
    MidiEffectOverlay overlay = tickAt(0.5);
    EXPECT_EQ(overlay[slot("zoompunchIsOn")], 1.0f);
    EXPECT_FLOAT_EQ(overlay[slot("zoompunchIntensity")], 0.8f);
    EXPECT_FLOAT_EQ(overlay[slot("zoompunchPhase")], 0.3f);

    // Equal levels: the earlier effect keeps its phase.
    engine.firePreset(zoomPunch(2.0, 0.8), 127);
    overlay = tickAt(0.6);
    EXPECT_FLOAT_EQ(overlay[slot("zoompunchIntensity")], 0.8f);
    EXPECT_FLOAT_EQ(overlay[slot("zoompunchPhase")], 0.4f);
}

// Unlike impacts, where the strongest wins, the amounts of ordinary layers are summed and the sum
// is limited to 1.
TEST_F(MidiEffectEngineTest, AmountsAddUpToAtMostOne) {
    const MidiEffectPreset split = preset({layer("invert", {{"invert.intensity", 1.0f}}),
                                           layer("rgbSplit", {{"rgbsplit.amount", 0.5f}})},
                                          1.0, {0, 1, 0});
    const float scale = 76.0f / 127; // about 0.6
    engine.firePreset(split, 76);
    MidiEffectOverlay overlay = manager.midiOverlay();
    EXPECT_FLOAT_EQ(overlay[slot("invertIntensity")], scale);
    EXPECT_FLOAT_EQ(overlay[slot("rgbSplitAmount")], 0.5f * scale);
    // Firing the same one-shot again adds a second instance. The invert intensity would be 2 *
    // 0.598 = 1.197 and is held at 1; the split amount, 2 * 0.299, stays below the limit.
    engine.firePreset(split, 76);
    overlay = manager.midiOverlay();
    EXPECT_FLOAT_EQ(overlay[slot("invertIntensity")], 1.0f);
    EXPECT_FLOAT_EQ(overlay[slot("rgbSplitAmount")], 2 * 0.5f * scale);
}

// The strobe has a switch but no field for its speed, and the particles have no field at all, yet
// both count as active. The filmGrain layer writes to fields that start with grain.
TEST_F(MidiEffectEngineTest, LayersReachOnlyTheFieldsTheirEffectsHave) {
    engine.firePreset(
        preset({layer("strobe", {{"strobe.speed", 0.9f}}),
                layer("particles", {{"particles.density", 1.0f}}),
                layer("filmGrain", {{"grain.intensity", 0.25f}}),
                layer("subdrop", {{"subdrop.intensity", 0.2f}, {"subdrop.phase", 0.7f}})},
               2.0, {0, 1, 0}),
        127);
    // Starts out empty and is compared as a whole, so a value written to any other field makes the
    // test fail.
    MidiEffectOverlay expected;
    expected[slot("strobeIsOn")] = 1;
    expected[slot("grainIsOn")] = 1;
    expected[slot("grainIntensity")] = 0.25f;
    // The impact layer follows the envelope, not its own values.
    expected[slot("subdropIsOn")] = 1;
    // The envelope's level of 1 and the phase at the moment of firing, in place of the layer's 0.2
    // and 0.7.
    expected[slot("subdropIntensity")] = 1;
    expected[slot("subdropPhase")] = 0;
    EXPECT_EQ(manager.midiOverlay(), expected);
    EXPECT_EQ(engine.activeEffectIDs(),
              (QSet<QString>{"strobe", "particles", "filmGrain", "subdrop"}));
}

TEST_F(MidiEffectEngineTest, AtVelocityZeroImpactsStayOffWhileOtherLayersSwitchOn) {
    map(36,
        preset({layer("invert", {{"invert.intensity", 1.0f}}), layer("shockwave")}, 1.0, {0, 1, 0}),
        MidiEffectVelocityMode::dynamic);
    // The note is consumed even though its level is 0.
    ASSERT_TRUE(engine.handleNoteOn(36, 0));
    // The invert intensity is left at 0 here, and no shockwave field is set: an impact needs a
    // level above 0 to be switched on.
    MidiEffectOverlay expected;
    expected[slot("invertIsOn")] = 1;
    EXPECT_EQ(manager.midiOverlay(), expected);
}

// With a duration of 0 the effect is over at the tick its own firing makes. Alone it leaves an
// empty overlay; beside a running effect it is still merged in for that one tick.
TEST_F(MidiEffectEngineTest, AZeroLengthOneShotShowsOnlyBesideOtherEffects) {
    const MidiEffectPreset blink = preset({layer("strobe")}, 0, {0, 1, 0});
    engine.firePreset(blink, 127);
    EXPECT_TRUE(engine.activeEffects().isEmpty());
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());

    engine.firePreset(flash(1.0), 127);
    engine.firePreset(blink, 127);
    // The blink is already off the list, although the overlay and the active ids from the same
    // tick still include it.
    EXPECT_EQ(engine.activeEffects().size(), 1);
    EXPECT_EQ(manager.midiOverlay()[slot("strobeIsOn")], 1.0f);
    EXPECT_EQ(engine.activeEffectIDs(), (QSet<QString>{"invert", "strobe"}));
    tickAt(0.1);
    EXPECT_EQ(manager.midiOverlay()[slot("strobeIsOn")], 0.0f);
    EXPECT_EQ(engine.activeEffectIDs(), QSet<QString>{"invert"});
}

TEST_F(MidiEffectEngineTest, EditingAPresetLeavesItsRunningEffectsAlone) {
    MidiEffectPreset edited = flash(1.0, {0, 1, 0});
    map(36, edited);
    engine.handleNoteOn(36, 127);
    // The id stays the same, so the update replaces the mapped preset; the running effect keeps
    // the layers it was fired with.
    edited.effectLayers = {layer("strobe")};
    engine.updatePreset(edited);
    const MidiEffectOverlay overlay = tickAt(0.5);
    EXPECT_EQ(overlay[slot("invertIsOn")], 1.0f);
    EXPECT_EQ(overlay[slot("strobeIsOn")], 0.0f);
}

// Deleting a preset does not cut its effects off. It starts their release, unless they are already
// in it, and leaves the effects of other presets alone.
TEST_F(MidiEffectEngineTest, DeletingAPresetReleasesItsRunningEffects) {
    const MidiEffectPreset held = preset({layer("invert", {{"invert.intensity", 1.0f}})}, 1.0,
                                         {0, 1, 0.5}, MidiEffectTriggerMode::toggle);
    const MidiEffectPreset longShot =
        preset({layer("glitch", {{"glitch.intensity", 1.0f}})}, 10.0, {0, 1, 0.5});
    const MidiEffectPreset fading =
        preset({layer("vignette", {{"vignette.intensity", 1.0f}})}, 1.2, {0, 1, 1.0});
    const MidiEffectPreset other = preset({layer("zoom")}, 10.0, {0, 1, 0});
    map(40, held);
    map(41, longShot);
    map(42, fading);
    map(43, other);
    // Four effects are as many as the engine keeps, so none of them pushes another out.
    for (int note = 40; note <= 43; ++note)
        engine.handleNoteOn(note, 127);

    clock.time = start + 1.0;
    for (const QUuid& id : {held.id, longShot.id, fading.id})
        engine.deletePreset(id);
    // The held toggle and the long one-shot fade out by their release from now on; the one-shot
    // already in its own release goes on falling from where it was; other presets run on.
    MidiEffectOverlay overlay = tickAt(1.1);
    // Released at 1.0 with 0.5 s to fall: at 1.1 the level is 1 - 0.1 / 0.5 = 0.8, for the toggle
    // and the long one-shot alike.
    EXPECT_FLOAT_EQ(overlay[slot("invertIntensity")], 0.8f);
    EXPECT_FLOAT_EQ(overlay[slot("glitchIntensity")], 0.8f);
    // This one has been falling since 1.2 - 1.0 = 0.2, so it is at 1 - 0.9 / 1.0 = 0.1. Restarting
    // its release would make it jump back up.
    EXPECT_NEAR(overlay[slot("vignetteIntensity")], 0.1f, 1e-6);
    tickAt(1.5);
    ASSERT_EQ(engine.activeEffects().size(), 1);
    EXPECT_EQ(engine.activeEffects()[0].presetID, other.id);
}

TEST_F(MidiEffectEngineTest, TheTimerRunsOnlyWhileAnEffectRuns) {
    EXPECT_FALSE(engine.hasTickTimer());
    engine.firePreset(flash(), 127);
    EXPECT_TRUE(engine.hasTickTimer());
    // The timer's own ticks end the effect once its time has passed.
    clock.time = start + 0.6;
    // The manual clock stands still at 0.6, past the flash's 0.5 s, so the wait is only for the
    // engine's timer to tick in real time.
    ASSERT_TRUE(waitUntil([&] { return bool(!engine.hasTickTimer()); }, 5000));
    EXPECT_TRUE(engine.activeEffects().isEmpty());
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
}

TEST_F(MidiEffectEngineTest, TickingWithNothingRunningStoresTheEmptyOverlayAndAnnouncesNothing) {
    MidiEffectOverlay stale;
    stale[slot("invertIsOn")] = 1;
    // Planted by hand, so the test can tell whether a tick with nothing running really writes the
    // empty overlay.
    manager.setMidiOverlay(stale);
    QSignalSpy effectIDsChanged(&engine, &MidiEffectEngine::activeEffectIDsChanged);
    QSignalSpy presetIDsChanged(&engine, &MidiEffectEngine::activePresetIDsChanged);
    engine.tick();
    engine.tick();
    EXPECT_EQ(manager.midiOverlay(), MidiEffectOverlay::zero());
    EXPECT_EQ(effectIDsChanged.count(), 0);
    EXPECT_EQ(presetIDsChanged.count(), 0);
}

// A preview is accepted without a manager, where a note would be refused. Its effect is kept, but
// its id is not published while there is nowhere to show it.
TEST_F(MidiEffectEngineTest, WithoutAnEffectManagerPreviewEffectsWaitAndAge) {
    engine.setEffectManager(nullptr);
    engine.firePreset(flash(), 127);
    EXPECT_EQ(engine.activeEffects().size(), 1);
    EXPECT_TRUE(engine.activeEffectIDs().isEmpty());
    EXPECT_TRUE(engine.hasTickTimer());

    engine.setEffectManager(&manager);
    // The age counts from the firing and not from the manager's return, so the 0.5 s flash is over
    // by now.
    tickAt(1.0);
    EXPECT_TRUE(engine.activeEffects().isEmpty());
    EXPECT_FALSE(engine.hasTickTimer());
}

TEST_F(MidiEffectEngineTest, AGoneEffectManagerIsNotTouched) {
    auto gone = std::make_unique<EffectManager>(store);
    engine.setEffectManager(gone.get());
    gone.reset();
    // The engine's reference turns null when the manager is destroyed, with no call to clear it.
    EXPECT_EQ(engine.effectManager(), nullptr);
    map(36, flash());
    // The mapping and its preset are in place, so the note is refused for the missing manager
    // alone.
    EXPECT_FALSE(engine.handleNoteOn(36, 100));
    engine.tick();
}
