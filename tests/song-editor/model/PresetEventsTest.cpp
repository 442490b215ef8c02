/*
 * Checks how presets turn into choreography events and keyframes. Envelope times are given in
 * seconds but come out as fractions of the event, from 0 at its start to 1 at its end. The
 * automation, MIDI effect and camera presets are applied through the editor's editing part, then
 * the resulting curves, the selection and the undo count are read back. The undo counts are part
 * of the contract, because one preset may record several steps.
 */
#include "../EditorFixture.h"

#include "render/CameraPreset.h"
#include "song-editor/model/AutomationPreset.h"
#include "song-editor/model/EventShapes.h"

namespace {

using Points = std::vector<std::pair<double, float>>;
using PresetEvents = EditorFixture;

// `attack` and `release` are seconds; `expected` pairs a fraction of the event with a value.
struct EnvelopeCase {
    double attack;
    double release;
    Points expected;
};

// With 2 s, an attack of 0.5 s ends at 0.25 and a release of 0.5 s starts at 1 - 0.25 = 0.75. Two
// ramps of 1 s meet at 0.5 and share one keyframe, so no two points fall on the same time. A ramp
// longer than the event is dropped: an attack of 2.5 s starts at the sustain at once, and a
// release of 3 s holds it to the end.
TEST(EnvelopeKeyframes, FollowTheAttackSustainAndRelease) {
    // Over 2 s at sustain 0.8 and level 1.
    const std::vector<EnvelopeCase> cases{
        {0, 0, {{0, 0.8f}, {1, 0.8f}}},
        {0.5, 0, {{0, 0}, {0.25, 0.8f}, {1, 0.8f}}},
        {0.5, 0.5, {{0, 0}, {0.25, 0.8f}, {0.75, 0.8f}, {1, 0}}},
        {0, 0.5, {{0, 0.8f}, {0.75, 0.8f}, {1, 0}}},
        {1, 1, {{0, 0}, {0.5, 0.8f}, {1, 0}}},
        {2.5, 0.5, {{0, 0.8f}, {1, 0}}},
        {0.5, 3, {{0, 0}, {0.25, 0.8f}, {1, 0.8f}}},
    };
    for (const EnvelopeCase& c : cases)
        EXPECT_EQ(points(EventShapes::envelopeKeyframes(c.attack, 0.8, c.release, 2, 1)),
                  c.expected)
            << "attack " << c.attack << ", release " << c.release;
    // A length of 0 cannot be divided into fractions. The result is flat at the level 0.6, not at
    // 0.8 × 0.6 = 0.48.
    EXPECT_EQ(points(EventShapes::envelopeKeyframes(0.5, 0.8, 0.5, 0, 0.6f)),
              (Points{{0, 0.6f}, {1, 0.6f}}))
        << "an event without length keeps the level, without the sustain";
}

TEST_F(PresetEvents, AnAutomationPresetShapesEveryCurveOneStepEach) {
    const ParameterCurve a{QStringLiteral("a"), {{0, 0.5f}}};
    const ParameterCurve b{QStringLiteral("b"), {{0, 0.5f}}};
    const ParameterCurve c{QStringLiteral("c"), {{0, 0.5f}}};
    const auto editor =
        open(generatorSong(choreographyOf({makeEvent(QStringLiteral("invert"), 0, 2, {a, b, c}),
                                           makeEvent(QStringLiteral("zoom"))})));
    // The id is copied out because applying a preset changes the choreography it was read from.
    const QUuid withCurves = editor->document().choreography().events[0].id;
    editor->editing().applyAutomationPreset(AutomationPreset::pulse, withCurves);
    for (const ParameterCurve& curve : editor->document().choreography().events[0].parameterCurves)
        EXPECT_EQ(points(curve.keyframes), (Points{{0, 0}, {0.25, 1}, {0.75, 1}, {1, 0}}));
    // Three curves, three steps: undoing the whole preset takes three undos.
    EXPECT_EQ(editor->document().history().undoCount(), 3);
    // The second event was made without curves and the next id belongs to no event. Neither call
    // may leave an empty undo step.
    editor->editing().applyAutomationPreset(AutomationPreset::flat,
                                            editor->document().choreography().events[1].id);
    editor->editing().applyAutomationPreset(AutomationPreset::flat, QUuid::createUuid());
    EXPECT_EQ(editor->document().history().undoCount(), 3);
    EXPECT_EQ(fromRawValue<AutomationPreset>(u"Flat 100%"), AutomationPreset::flat);
}

// The two layers take different paths: invert brings a value of its own, shockwave brings none.
// The envelope ramps for 0.5 s at both ends of a 2 s event.
MidiEffectPreset invertAndShockwave() {
    MidiEffectPreset preset;
    preset.effectLayers = {{QUuid::createUuid(),
                            QStringLiteral("invert"),
                            {{QStringLiteral("invert.intensity"), 0.8f}}},
                           {QUuid::createUuid(), QStringLiteral("shockwave"), {}}};
    preset.envelope = {0.5, 1, 0.5};
    preset.duration = 2;
    return preset;
}

// `duration` is what remains after the end of the song has cut the event; `invertCurve` is the
// envelope computed over that shortened length.
struct PresetCase {
    double playhead;
    double duration;
    Points invertCurve;
};

TEST_F(PresetEvents, AMidiEffectPresetBecomesOneEventPerLayer) {
    const std::vector<PresetCase> cases{
        {0, 2, {{0, 0}, {0.25, 0.8f}, {0.75, 0.8f}, {1, 0}}},
        {59.5, 0.5, {{0, 0.8f}, {1, 0.8f}}}, // neither ramp is shorter than the event
    };
    for (const PresetCase& c : cases) {
        const auto editor = openGenerator();
        // At 59.5 s just 0.5 s of the 60 s song is left, so the 2 s preset is shortened to fit.
        editor->transport().setPlayheadPosition(c.playhead);
        editor->editing().addEvents(invertAndShockwave());
        const auto& events = editor->document().choreography().events;
        // Fatal on purpose: the lines below index into the list.
        ASSERT_EQ(events.size(), 2) << c.playhead;
        EXPECT_EQ(editor->document().history().undoCount(), 2) << c.playhead;
        for (const ChoreographyEvent& event : events) {
            EXPECT_EQ(event.startTime, c.playhead);
            EXPECT_DOUBLE_EQ(event.duration, c.duration);
        }
        ASSERT_EQ(events[0].parameterCurves.size(), 1);
        EXPECT_EQ(points(events[0].parameterCurves[0].keyframes), c.invertCurve) << c.playhead;
        // Shockwave's curves are not named by the preset, yet they exist and fall from 0.5 to 0
        // instead of following the envelope, even in the shortened event.
        ASSERT_FALSE(events[1].parameterCurves.isEmpty());
        for (const ParameterCurve& curve : events[1].parameterCurves)
            EXPECT_EQ(points(curve.keyframes), (Points{{0, 0.5f}, {1, 0}})) << "an impact falls";
        // The event added last ends up selected.
        EXPECT_EQ(editor->selection().selectedEventID(), events[1].id);
    }
    const auto editor = openGenerator();
    // A preset without layers adds nothing and records no step.
    editor->editing().addEvents(MidiEffectPreset{});
    EXPECT_EQ(editor->document().history().undoCount(), 0);
}

// Each number is different, so a value written to the wrong curve would show.
CameraPreset look() {
    CameraPreset preset;
    preset.name = QStringLiteral("Ghost");
    preset.mode = 0.33f;
    preset.threshold = 0.4f;
    preset.opacity = 0.7f;
    preset.param1 = 0.1f;
    preset.param2 = 0.2f;
    preset.flipHorizontal = 1;
    return preset;
}

TEST_F(PresetEvents, ACameraPresetMakesALabelledFlatEventEvenWithoutTheEffects) {
    // Built directly instead of through the fixture, with a null pointer in the context, so the
    // camera event has to be made without an effect to look up.
    auto editor = std::make_unique<SongEditorViewModel>(
        generatorSong(),
        SongEditorViewModel::Context{
            &videoModel, nullptr, {}, &defaults.store, FakeAudioSink::factory(sounds)},
        true);
    editor->editing().addCameraEvent(look());
    const ChoreographyEvent& event = editor->document().choreography().events[0];
    EXPECT_EQ(event.effectID, QStringLiteral("camera"));
    EXPECT_EQ(event.label, QStringLiteral("Ghost"));
    EXPECT_EQ(event.duration, 2);
    QStringList ids;
    for (const ParameterCurve& curve : event.parameterCurves)
        ids << curve.id;
    // The order is checked too, because the tests reach the opacity curve as index 2.
    EXPECT_EQ(ids, (QStringList{"camera.mode", "camera.threshold", "camera.opacity",
                                "camera.param1", "camera.param2", "camera.flip"}));
    EXPECT_EQ(points(event.parameterCurves[2].keyframes), (Points{{0, 0.7f}, {1, 0.7f}}));
    EXPECT_EQ(editor->selection().selectedEventID(), event.id);
    EXPECT_EQ(editor->document().history().undoCount(), 1);
}

TEST_F(PresetEvents, ReapplyingACameraPresetRecordsAStepPerKeyframe) {
    const auto editor = openGenerator();
    // Only name and opacity differ from the preset applied later, which makes the step count below
    // meaningful for unchanged values.
    CameraPreset first = look();
    first.name = QStringLiteral("First");
    first.opacity = 0.2f;
    editor->editing().addCameraEvent(first);
    editor->editing().addEvent(QStringLiteral("strobe"));
    const QUuid camera = editor->document().choreography().events[0].id;
    const qsizetype before = editor->document().history().undoCount();
    editor->editing().applyCameraPreset(look(), camera);
    // Six curves of two keyframes give 12 steps and the label gives one more. Keyframes whose
    // value stays the same are recorded as well.
    EXPECT_EQ(editor->document().history().undoCount(), before + 13);
    const ChoreographyEvent& event = editor->document().choreography().events[0];
    EXPECT_EQ(event.label, QStringLiteral("Ghost"));
    EXPECT_EQ(points(event.parameterCurves[2].keyframes), (Points{{0, 0.7f}, {1, 0.7f}}));
    // The strobe event has to stay untouched: same count, no step.
    editor->editing().applyCameraPreset(look(), editor->document().choreography().events[1].id);
    EXPECT_EQ(editor->document().history().undoCount(), before + 13) << "not a camera event";
}

} // namespace
