/*
 * Drives a choreography engine by hand-picked times against a real effect manager and checks what
 * arrives there. Impact effects such as the whiteout show up only in the manager's overlay, while
 * other effects are switched on and have parameters written, and are handed back when their events
 * end. A test starts a choreography, passes absolute times to updateChoreography, then compares
 * the engine's id sets with the manager's state. Starting applies nothing by itself, so an update
 * must come before any effect can be seen. Stopping puts back the snapshot taken at the start.
 */
#include "triggers/ChoreographyEngine.h"
#include "platform/UserDefaults.h"
#include "render/EffectManager.h"
#include "support/ChoreographyBuilders.h"
#include "support/EffectFields.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keyframe positions are fractions of the event's duration, not seconds: {0.5, 1.0f} in a
// two-second event is reached one second after its start.
ParameterCurve curve(const QString& parameterID, QList<Keyframe> keyframes) {
    return {parameterID, std::move(keyframes)};
}

using ChoreographyBuilders::choreography;
using ChoreographyBuilders::event;

} // namespace

// Members are built in the order declared and destroyed in reverse, so the engine goes first,
// while the manager it may still refer to is alive.
struct ChoreographyEngineTest : testing::Test {
    // The id must be in the manager's parameter cache, because the result of constFind is
    // dereferenced without a check.
    const ParameterBinding& binding(const char* id) const {
        return *manager.parameterCache().constFind(id);
    }
    float parameter(const char* id) const { return binding(id).get(); }
    // Writes past the engine, as a performer's change would, so a test can tell the performer's
    // values from those the curves write.
    void setParameter(const char* id, float value) { binding(id).set(value); }

    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    EffectManager manager{store};
    ChoreographyEngine engine;
};

// A missing choreography and one without events are treated alike: neither makes the engine
// active, and no manager is kept.
TEST_F(ChoreographyEngineTest, StartingWithoutEventsLeavesTheEngineInactive) {
    engine.startChoreography(std::nullopt, manager);
    EXPECT_FALSE(engine.isActive());
    engine.startChoreography(Choreography{}, manager);
    EXPECT_FALSE(engine.isActive());
    EXPECT_EQ(engine.effectManager(), nullptr);

    // A running choreography is stopped, and its start state restored, all the same.
    engine.startChoreography(choreography({event("colorWash", 0, 10)}), manager);
    // Without this update the colour wash would never be switched on, and the check that it is
    // restored would prove nothing.
    engine.updateChoreography(1);
    EXPECT_TRUE(manager.effect<ColorWashEffect>().isOn());
    engine.startChoreography(Choreography{}, manager);
    EXPECT_FALSE(engine.isActive());
    EXPECT_FALSE(manager.effect<ColorWashEffect>().isOn());
}

// The glitch is switched on beforehand so that the snapshot has something to show. The colour wash
// event covers time 0, yet the effect stays off until the first update.
TEST_F(ChoreographyEngineTest, StartKeepsTheSnapshotAndRunsNoUpdate) {
    manager.effect<GlitchEffect>().setIsOn(true);
    QSignalSpy activeChanged(&engine, &ChoreographyEngine::isActiveChanged);
    engine.startChoreography(choreography({event("colorWash", 0, 10)}), manager);
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(activeChanged.count(), 1);
    EXPECT_EQ(engine.effectManager(), &manager);
    // Stops the test here if there is no snapshot, since the next lines dereference it.
    ASSERT_TRUE(engine.preChoreographySnapshot());
    // The count and the index 9 below depend on the manager's list of effects. Adding an effect
    // changes the count, and one added ahead of glitch moves the index too.
    EXPECT_EQ(engine.preChoreographySnapshot()->effects.size(), 26);
    EXPECT_TRUE(engine.preChoreographySnapshot()->effects[9].isOn); // glitch
    EXPECT_FALSE(manager.effect<ColorWashEffect>().isOn());
}

// An event covers start <= time < start + duration. With a duration of 0 or -1 no time satisfies
// that, so the mirror and zoom events never appear, not even at their own start of 2.5.
TEST_F(ChoreographyEngineTest, AnEventCoversItsStartButNotItsEnd) {
    engine.startChoreography(
        choreography({event("strobe", 2.0, 1.0), event("mirror", 2.5, 0), event("zoom", 2.5, -1)}),
        manager);
    const std::pair<double, QSet<QString>> samples[] = {
        {1.999, {}}, {2.0, {"strobe"}}, {2.5, {"strobe"}}, {2.999, {"strobe"}}, {3.0, {}},
    };
    for (const auto& [time, automated] : samples) {
        SCOPED_TRACE(time);
        engine.updateChoreography(time);
        EXPECT_EQ(engine.automatedEffectIDs(), automated);
        // The switch follows the event in both directions: at 3.0 the strobe is handed back to its
        // earlier state, which was off.
        EXPECT_EQ(manager.effect<StrobeEffect>().isOn(), !automated.isEmpty());
    }
}

// An impact has two values: an intensity that holds at 1 and then falls, and a phase that runs
// through the event. They come from a static function, checked first on its own and then through
// the engine.
TEST_F(ChoreographyEngineTest, ImpactEventsBecomeIntensityAndPhaseEnvelopes) {
    struct Row {
        double duration;
        double elapsed;
        float intensity;
        float phase;
    };
    // The fall starts 0.4 s before the end, or at once in a shorter event, and always drops at 1
    // per 0.4 s. For 1.0 s at 0.8 that is 1 - 0.2 / 0.4 = 0.5; for 0.3 s at 0.1 it is 1 - 0.1 /
    // 0.4 = 0.75, so a short event ends before reaching zero. The phase is elapsed over duration,
    // with the divisor held at 0.001 or more: the last row gives 0.0002 / 0.001 = 0.2, not 0.4.
    const Row rows[] = {
        {1.0, 0.5, 1.0f, 0.5f},     {1.0, 0.8, 0.5f, 0.8f},          {0.3, 0.1, 0.75f, 1.0f / 3},
        {0.2, 0.19, 0.525f, 0.95f}, {0.0005, 0.0002, 0.9995f, 0.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.duration << " s at " << row.elapsed);
        const ChoreographyEngine::ImpactLevel level =
            ChoreographyEngine::impactLevel(row.elapsed, row.duration);
        EXPECT_NEAR(level.intensity, row.intensity, 1e-6);
        EXPECT_NEAR(level.phase, row.phase, 1e-6);
    }

    // Through the overlay: the effect's own switch and values stay, curves and all.
    manager.effect<WhiteoutEffect>().setIsOn(false);
    // Kept for comparison: if the engine followed the event's curve, the parameter would be
    // written to 0.1.
    const float ownIntensity = parameter("whiteout.intensity");
    engine.startChoreography(
        choreography({event("whiteout", 10, 1.0, {curve("whiteout.intensity", {{0, 0.1f}})})}),
        manager);
    engine.updateChoreography(10.8);
    const MidiEffectOverlay overlay = manager.choreographyOverlay();
    EXPECT_EQ(overlay[slot("whiteoutIsOn")], 1.0f);
    EXPECT_FLOAT_EQ(overlay[slot("whiteoutIntensity")], 0.5f);
    EXPECT_FLOAT_EQ(overlay[slot("whiteoutPhase")], 0.8f);
    EXPECT_FALSE(manager.effect<WhiteoutEffect>().isOn());
    EXPECT_EQ(parameter("whiteout.intensity"), ownIntensity);
    // An impact effect counts as automated but is not owned, because nothing of its own state was
    // changed and there is nothing to hand back.
    EXPECT_TRUE(engine.choreographyOwnedEffects().isEmpty());
    EXPECT_EQ(engine.automatedEffectIDs(), QSet<QString>{"whiteout"});

    // Without an event the impact falls back to zero at the next update.
    engine.updateChoreography(11.0);
    EXPECT_EQ(manager.choreographyOverlay(), MidiEffectOverlay::zero());
}

TEST_F(ChoreographyEngineTest, OfOverlappingImpactEventsTheStrongestWinsAndTiesStayWithTheFirst) {
    // At time 10.8: the first (0 … 11, falling from 10.6) gives 0.5, the second 0.8.
    engine.startChoreography(
        choreography({event("zoompunch", 0, 11), event("zoompunch", 10.5, 0.62)}), manager);
    // The second event is 0.3 s in and began falling at 0.62 - 0.4 = 0.22, hence 1 - 0.08 / 0.4 =
    // 0.8. The phase must come from the same event as the winning intensity.
    engine.updateChoreography(10.8);
    MidiEffectOverlay overlay = manager.choreographyOverlay();
    EXPECT_NEAR(overlay[slot("zoompunchIntensity")], 0.8f, 1e-5);
    EXPECT_NEAR(overlay[slot("zoompunchPhase")], 0.3 / 0.62, 1e-5);

    // At time 11 both events are still at full level, as they fall only from 19.6 and 14.6. The
    // tie goes to the first, so the phase is 11 / 20 and not the second's 1 / 5.
    engine.startChoreography(choreography({event("zoompunch", 0, 20), event("zoompunch", 10, 5)}),
                             manager);
    engine.updateChoreography(11);
    overlay = manager.choreographyOverlay();
    EXPECT_EQ(overlay[slot("zoompunchIntensity")], 1.0f);
    EXPECT_FLOAT_EQ(overlay[slot("zoompunchPhase")], 11.0f / 20);
}

TEST_F(ChoreographyEngineTest, AnEffectIsTakenOverDuringItsEventsAndHandedBackAfter) {
    setParameter("colorwash.hue", 0.3f);
    setParameter("colorwash.saturation", 0.9f);
    engine.startChoreography(
        choreography({
            event("colorWash", 1, 1, {curve("colorwash.hue", {{0, 0.2f}, {0.5, 1.0f}})}),
            event("colorWash", 1.5, 1, {curve("colorwash.saturation", {{0, 0.1f}})}),
            event("colorWash", 4, 1),
        }),
        manager);

    engine.updateChoreography(1.25); // progress 0.25 of the first event
    EXPECT_TRUE(manager.effect<ColorWashEffect>().isOn());
    // Progress 0.25 lies halfway between the keyframes at 0 and 0.5, so the hue is 0.2 + 0.8 * 0.5
    // = 0.6.
    EXPECT_FLOAT_EQ(parameter("colorwash.hue"), 0.6f);
    EXPECT_EQ(engine.choreographyOwnedEffects(), QSet<QString>{"colorWash"});

    engine.updateChoreography(1.9); // both events: the second covers the saturation
    // At progress 0.9 the first event is past its last keyframe, whose value is held.
    EXPECT_FLOAT_EQ(parameter("colorwash.hue"), 1.0f);
    EXPECT_FLOAT_EQ(parameter("colorwash.saturation"), 0.1f);

    engine.updateChoreography(2.2); // the second event alone keeps it taken over
    EXPECT_TRUE(manager.effect<ColorWashEffect>().isOn());
    // No curve drives the hue now, but the last written value stays, because the effect has not
    // been handed back yet.
    EXPECT_FLOAT_EQ(parameter("colorwash.hue"), 1.0f);

    engine.updateChoreography(2.5); // handed back as it was before its first event
    EXPECT_FALSE(manager.effect<ColorWashEffect>().isOn());
    EXPECT_FLOAT_EQ(parameter("colorwash.hue"), 0.3f);
    EXPECT_FLOAT_EQ(parameter("colorwash.saturation"), 0.9f);
    EXPECT_TRUE(engine.choreographyOwnedEffects().isEmpty());
    EXPECT_TRUE(engine.automatedEffectIDs().isEmpty());

    // A later event saves the state afresh, including the performer's change in between.
    setParameter("colorwash.hue", 0.7f);
    engine.updateChoreography(4.5);
    // A change made while the effect is owned is lost: the hand-back at 5.0 writes the 0.7 saved
    // when the third event began.
    setParameter("colorwash.hue", 0.2f);
    engine.updateChoreography(5.0);
    EXPECT_FLOAT_EQ(parameter("colorwash.hue"), 0.7f);
}

// The engine switches an effect on when it takes it over, not at each update; otherwise the update
// at 1.0 would override the performer.
TEST_F(ChoreographyEngineTest, APerformerWhoSwitchesAnOwnedEffectOffKeepsItOff) {
    engine.startChoreography(choreography({event("pixelate", 0, 2)}), manager);
    engine.updateChoreography(0.5);
    ASSERT_TRUE(manager.effect<PixelateEffect>().isOn());
    manager.effect<PixelateEffect>().setIsOn(false);
    engine.updateChoreography(1.0);
    EXPECT_FALSE(manager.effect<PixelateEffect>().isOn());
}

TEST_F(ChoreographyEngineTest, CurvesWriteOnlyRealChanges) {
    setParameter("zoom.amount", 0.5f);
    // Three curves for one effect: one within the tolerance of the current value, one without
    // keyframes and one for a parameter that does not exist, which has to be passed over.
    engine.startChoreography(
        choreography({event("zoom", 0, 10,
                            {curve("zoom.amount", {{0, 0.5005f}}), curve("zoom.centerX", {}),
                             curve("missing.parameter", {{0, 1}})})}),
        manager);
    // Switched on before the spy exists, so this switch is not among the counted changes and the
    // takeover finds the effect already on.
    manager.effect<ZoomEffect>().setIsOn(true);
    QSignalSpy changes(&manager.effect<ZoomEffect>(), &VideoEffect::willChange);
    const qint64 tick = manager.tick();

    engine.updateChoreography(1);
    EXPECT_EQ(parameter("zoom.amount"), 0.5f);  // within 0.001: not written
    EXPECT_EQ(parameter("zoom.centerX"), 0.0f); // a curve without keyframes gives 0
    EXPECT_EQ(changes.count(), 1);
    engine.updateChoreography(2);
    // The second update adds no change, since the curves yield the same values as before.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(manager.tick(), tick); // the update runs as one batch
    EXPECT_FALSE(manager.isBatchUpdating());
}

// Effect ids are not checked against the manager. An unknown one goes through being taken over and
// released like the others, but there is no effect or parameter for it to write to.
TEST_F(ChoreographyEngineTest, AnUnknownEffectCountsAsAutomatedButChangesNothing) {
    const EffectStateSnapshot before = manager.captureSnapshot();
    engine.startChoreography(choreography({event("laser", 0, 2, {curve("laser.power", {{0, 1}})})}),
                             manager);
    engine.updateChoreography(1);
    EXPECT_EQ(engine.automatedEffectIDs(), QSet<QString>{"laser"});
    EXPECT_EQ(engine.choreographyOwnedEffects(), QSet<QString>{"laser"});
    engine.updateChoreography(3);
    EXPECT_TRUE(engine.choreographyOwnedEffects().isEmpty());
    EXPECT_EQ(manager.captureSnapshot().toJson(), before.toJson());
}

TEST_F(ChoreographyEngineTest, StopRestoresTheStartAndClearsEverything) {
    setParameter("vignette.radius", 0.25f);
    // Taken after the radius is set and before the start, so it equals the state that stopping has
    // to bring back.
    const QJsonObject before = manager.captureSnapshot().toJson();
    engine.startChoreography(
        choreography({event("vignette", 0, 10, {curve("vignette.radius", {{0, 0.9f}})}),
                      event("smear", 0, 10)}),
        manager);
    engine.updateChoreography(1);
    manager.effect<InvertEffect>().setIsOn(
        true); // a change to an effect the choreography never touched
    // Created after the update, so it counts only the announcement made when stopping clears the
    // set.
    QSignalSpy automatedChanged(&engine, &ChoreographyEngine::automatedEffectIDsChanged);

    engine.stopChoreography();
    // The whole snapshot is restored, not just the effects the events used, so the invert effect
    // goes off again as well.
    EXPECT_EQ(manager.captureSnapshot().toJson(), before);
    EXPECT_EQ(manager.choreographyOverlay(), MidiEffectOverlay::zero());
    EXPECT_FALSE(engine.isActive());
    EXPECT_TRUE(engine.automatedEffectIDs().isEmpty());
    EXPECT_EQ(automatedChanged.count(), 1);
    EXPECT_FALSE(engine.choreography());
    EXPECT_FALSE(engine.preChoreographySnapshot());
    EXPECT_TRUE(engine.choreographyOwnedEffects().isEmpty());
    EXPECT_EQ(engine.effectManager(), nullptr);

    // Updates and stops while inactive change nothing.
    QSignalSpy activeChanged(&engine, &ChoreographyEngine::isActiveChanged);
    // If an inactive stop still restored an old snapshot, this switch would be undone.
    manager.effect<InvertEffect>().setIsOn(true);
    engine.updateChoreography(1);
    engine.stopChoreography();
    EXPECT_TRUE(manager.effect<InvertEffect>().isOn());
    EXPECT_EQ(activeChanged.count(), 0);
}

// The manager is destroyed while the choreography runs. The engine has to notice this by itself,
// as nothing here tells it.
TEST_F(ChoreographyEngineTest, AGoneEffectManagerIsNotTouched) {
    auto gone = std::make_unique<EffectManager>(store);
    engine.startChoreography(choreography({event("strobe", 0, 10)}), *gone);
    gone.reset();
    engine.updateChoreography(1);
    // Losing the manager does not end the choreography; only the stop below makes the engine
    // inactive, although there is nothing left to restore.
    EXPECT_TRUE(engine.isActive());
    engine.stopChoreography();
    EXPECT_FALSE(engine.isActive());
}
