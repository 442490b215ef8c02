/*
 * Checks the rules behind the MIDI mapping panel without building any widgets: which note texts
 * are accepted, how mappings and presets are added, changed and deleted, and how cards are
 * coloured. The fixture puts a controller over a real engine; tests call the controller, or post a
 * note for MIDI learn, then read the engine's lists. Several of them also read the lists back
 * through a separate store object, which shows that the change was saved and not just held in
 * memory. The colour tests at the end need no engine.
 */
#include "effects-ui/MidiEffectManagerController.h"
#include "effects-ui/MidiNoteFieldText.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "render/EffectManager.h"
#include "support/ManualClock.h"
#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiNoteUserInfo.h"
#include "ui/CardLook.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

TEST(MidiEffectManagerRulesTest, IsValidMidiNoteText) {
    // Surrounding spaces and tabs are ignored, including no-break and thin spaces, but a newline
    // is not. A plus sign and leading zeros are fine as long as the number lies in 0 to 127, so
    // "-0" passes and "-1" does not. The long digit string checks that a number too big for an
    // integer is refused rather than wrapped.
    const struct {
        const char* text;
        bool isValid;
    } cases[] = {
        {"60", true},
        {" 60\t", true},
        {"+60", true},
        {"007", true},
        {"-0", true},
        {"0", true},
        {"127", true},
        {"\u00a060\u2009", true},
        {"128", false},
        {"-1", false},
        {"", false},
        {"   ", false},
        {"+", false},
        {"6 0", false},
        {"60.0", false},
        {"1e2", false},
        {"6O", false},
        {"60\n", false},
        {"12345678901234567890", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MidiNoteFieldText::isValidMidiNoteText(QString::fromUtf8(c.text)), c.isValid)
            << c.text;
}

TEST(MidiEffectManagerRulesTest, AMappingRowCommitsOnlyAChangedValidNote) {
    // The row's current note is 60, and a draft has three possible outcomes. "+72" is a new note,
    // "060" still means 60 and so yields neither a change nor a revert, and "200" is out of range
    // and puts the text back to "60".
    const struct {
        const char* draft;
        std::optional<int> changedNote;
        std::optional<QString> revertedText;
    } cases[] = {
        {"72", 72, std::nullopt},
        {"+72", 72, std::nullopt},
        {" 72 ", 72, std::nullopt},
        {"60", std::nullopt, std::nullopt},
        {"060", std::nullopt, std::nullopt},
        {"200", std::nullopt, "60"},
        {"-1", std::nullopt, "60"},
        {"7a", std::nullopt, "60"},
        {"", std::nullopt, "60"},
    };
    for (const auto& c : cases) {
        const auto commit = MidiNoteFieldText::commit(QString::fromUtf8(c.draft), 60);
        EXPECT_EQ(commit.changedNote, c.changedNote) << c.draft;
        EXPECT_EQ(commit.revertedText, c.revertedText) << c.draft;
    }
}

// The rules over a real engine with two presets of its own, stored in a temporary store.
struct ManagerRulesFixture : testing::Test {
    // Sets both lists explicitly, so the tests do not depend on what the engine starts with.
    ManagerRulesFixture() {
        engine.setPresets({preset("A"), preset("B")});
        engine.setMappings({});
    }
    static MidiEffectPreset preset(const QString& name) {
        MidiEffectPreset preset;
        preset.name = name;
        preset.duration = 1;
        MidiEffectLayer invert;
        invert.effectID = QStringLiteral("invert");
        preset.effectLayers = {invert};
        return preset;
    }
    // Looks up the position in the engine's current list, so the same index can name a different
    // preset after one is deleted or added.
    QUuid idOf(int index) const { return engine.presets().at(index).id; }
    // The lists as the store holds them, read back through a store of their own.
    QList<MidiEffectMapping> storedMappings() {
        return MidiEffectPresetStore(defaults.store, eventLog).mappings();
    }
    QList<MidiEffectPreset> storedPresets() {
        return MidiEffectPresetStore(defaults.store, eventLog).presets();
    }
    // The note is a QVariant so that a test can also post a value of the wrong type. The tests
    // read the result straight after the call, so they rely on the note being handled before
    // post() returns.
    static void sendNote(const QVariant& note) {
        NotificationCenter::defaultCenter().post(QLatin1String(NotificationName::midiNoteReceived),
                                                 {{QStringLiteral("note"), note},
                                                  {QStringLiteral("channel"), 3},
                                                  {QStringLiteral("velocity"), 12}});
    }

    // The engine is built from the store, clock and log, and the controller from the engine, so
    // they are declared in that order and destroyed in reverse.
    TemporaryDefaults defaults;
    ManualClock clock;
    RecordedEventLog eventLog;
    MidiEffectEngine engine{defaults.store, clock, eventLog};
    MidiEffectManagerController rules{engine};
};

TEST_F(ManagerRulesFixture, AddingANoteMappedElsewhereReplacesItAtTheEnd) {
    EXPECT_EQ(rules.newMappingPresetID(), idOf(0)); // the first preset until one is chosen
    rules.setNewMappingNote(QStringLiteral("61"));
    rules.add();
    rules.setNewMappingPresetID(idOf(1));
    rules.setNewMappingNote(QStringLiteral("60"));
    rules.add();
    // The list is now 61 for A, then 60 for B. Adding 60 for A drops the old 60 and appends the
    // new mapping, so a note never has two mappings and the size stays 2.
    rules.setNewMappingPresetID(idOf(0));
    rules.setNewMappingNote(QStringLiteral(" +60 "));
    rules.add();

    const QList<MidiEffectMapping> mappings = engine.mappings();
    ASSERT_EQ(mappings.size(), 2);
    EXPECT_EQ(mappings.at(0).note, 61);
    EXPECT_EQ(mappings.at(1).note, 60);
    EXPECT_EQ(mappings.at(1).presetID, idOf(0));
    EXPECT_EQ(mappings.at(1).velocityMode, MidiEffectVelocityMode::fixed);
    // A successful add empties the note field but keeps the chosen preset, ready for another note.
    EXPECT_EQ(rules.newMappingNote(), QString());
    EXPECT_EQ(rules.newMappingPresetID(), idOf(0));
    EXPECT_EQ(storedMappings(), mappings);
}

TEST_F(ManagerRulesFixture, AddRefusesBadNotesAndMissingPresets) {
    for (const char* text : {"-1", "128", "6O", "60.5", ""}) {
        rules.setNewMappingNote(QString::fromLatin1(text));
        EXPECT_FALSE(rules.canAdd()) << text;
        // add() applies the same check as canAdd(), so calling it anyway changes nothing and
        // leaves the text for the user to correct.
        rules.add();
        EXPECT_EQ(rules.newMappingNote(), QString::fromLatin1(text)); // the field keeps it
    }
    rules.setNewMappingNote(QStringLiteral("60"));
    // The note is valid here, so the refusal comes from the preset ID, which belongs to no preset
    // in the engine.
    rules.setNewMappingPresetID(QUuid::createUuid());
    EXPECT_FALSE(rules.canAdd());
    rules.add();
    EXPECT_TRUE(engine.mappings().isEmpty());
}

TEST_F(ManagerRulesFixture, TheChoiceFallsBackToTheFirstPresetWhenItsPresetIsDeleted) {
    rules.setNewMappingPresetID(idOf(1));
    // Deleting the chosen preset moves the choice to the first one left; once none is left, the
    // choice is empty.
    rules.deletePreset(idOf(1));
    EXPECT_EQ(rules.newMappingPresetID(), idOf(0));
    rules.deletePreset(idOf(0));
    EXPECT_EQ(rules.newMappingPresetID(), std::nullopt);
    // The list was empty, so the new preset is at index 0 and becomes the choice.
    rules.newPreset();
    EXPECT_EQ(rules.newMappingPresetID(), idOf(0));
}

TEST_F(ManagerRulesFixture, TheCountNamesEveryMappingAndRowsOnlyThoseWithAPreset) {
    EXPECT_EQ(rules.countText(), QStringLiteral("0 mappings"));
    rules.setNewMappingNote(QStringLiteral("40"));
    rules.add();
    EXPECT_EQ(rules.countText(), QStringLiteral("1 mapping"));
    // A mapping whose preset does not exist has to be set on the engine directly, because add()
    // refuses it. It is included in the count of 2 but gets no row, as there is no preset name to
    // show.
    MidiEffectMapping orphan;
    orphan.note = 41;
    orphan.presetID = QUuid::createUuid();
    engine.setMappings(engine.mappings() << orphan);
    EXPECT_EQ(rules.countText(), QStringLiteral("2 mappings"));
    const auto rows = rules.mappingRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().mapping.note, 40);
    EXPECT_EQ(rows.front().presetName, QStringLiteral("A"));
    EXPECT_FALSE(rows.front().isActive);
}

TEST_F(ManagerRulesFixture, LearnTakesTheFirstMidiNoteForTheLastArmedPreset) {
    rules.armMidiLearn(idOf(0));
    // Arming again replaces the earlier preset instead of queueing, so the learned note goes to
    // the second one.
    rules.armMidiLearn(idOf(1));
    sendNote(QStringLiteral("50")); // not an integer: still armed
    sendNote(200);                  // outside 0…127 (OSC can send it): still armed
    EXPECT_TRUE(rules.isMidiLearnArmed());
    EXPECT_TRUE(engine.mappings().isEmpty());

    // The first valid note is mapped and disarms learning, so the 51 that follows adds nothing.
    sendNote(50);
    EXPECT_FALSE(rules.isMidiLearnArmed());
    sendNote(51);
    const QList<MidiEffectMapping> mappings = engine.mappings();
    ASSERT_EQ(mappings.size(), 1);
    EXPECT_EQ(mappings.front().note, 50);
    EXPECT_EQ(mappings.front().presetID, idOf(1));
    EXPECT_EQ(mappings.front().velocityMode, MidiEffectVelocityMode::fixed);
    EXPECT_EQ(storedMappings(), mappings);
}

TEST_F(ManagerRulesFixture, ARowsNewNoteKeepsItsPlaceAndReplacesTheNotesOtherMapping) {
    for (const char* note : {"60", "61", "62"}) {
        rules.setNewMappingNote(QString::fromLatin1(note));
        rules.add();
    }
    // The mapping is followed by its ID, because its index changes when another mapping is
    // removed.
    const QUuid moved = engine.mappings().at(2).id;
    // The list 60, 61, 62 becomes 61, 60: the first mapping gives up its note and is removed,
    // while the third keeps its ID and its place after 61.
    rules.changeMappingNote(moved, 60);
    QList<int> notes;
    for (const MidiEffectMapping& m : engine.mappings())
        notes.append(m.note);
    EXPECT_EQ(notes, (QList<int>{61, 60}));
    EXPECT_EQ(engine.mappings().at(1).id, moved);

    rules.deleteMapping(engine.mappings().at(0).id);
    ASSERT_EQ(engine.mappings().size(), 1);
    EXPECT_EQ(engine.mappings().front().id, moved);
    EXPECT_EQ(storedMappings(), engine.mappings());
}

TEST_F(ManagerRulesFixture, ANewPresetIsStoredOpenedAndChosen) {
    rules.newPreset();
    const QList<MidiEffectPreset> presets = engine.presets();
    ASSERT_EQ(presets.size(), 3);
    const MidiEffectPreset& created = presets.back();
    EXPECT_EQ(created.name, QStringLiteral("New Preset"));
    EXPECT_TRUE(created.effectLayers.isEmpty());
    EXPECT_EQ(created.mode, MidiEffectTriggerMode::oneShot);
    EXPECT_EQ(created.duration, 1.0);
    EXPECT_EQ(created.envelope, (EffectEnvelope{0.0, 1.0, 0.5}));
    // One call does three things: it stores the preset, opens it in the editor and makes it the
    // choice for the next mapping.
    EXPECT_EQ(rules.editingPresetID(), created.id);
    EXPECT_EQ(rules.newMappingPresetID(), created.id);
    EXPECT_EQ(storedPresets(), presets);
}

TEST_F(ManagerRulesFixture, TheEditorsBindingWritesThroughAndOutlivesItsPreset) {
    rules.editPreset(idOf(1));
    // The binding reads and writes the edited preset by value: get() gives a copy, and nothing
    // reaches the engine or the store until set() is called.
    const PresetBinding binding = rules.editingBinding();
    MidiEffectPreset edited = binding.get();
    edited.name = QStringLiteral("Renamed");
    binding.set(edited);
    EXPECT_EQ(engine.presets().at(1).name, QStringLiteral("Renamed"));
    EXPECT_EQ(storedPresets().at(1).name, QStringLiteral("Renamed"));

    // The binding is still held by the caller after its preset is gone. get() then falls back to
    // the preset as it was when opened, so the name is "B" and not "Renamed", and set() must not
    // bring the deleted preset back.
    rules.deletePreset(edited.id);
    EXPECT_EQ(binding.get().name, QStringLiteral("B")); // as it was opened
    binding.set(edited);
    EXPECT_EQ(engine.presets().size(), 1);
    rules.finishEditing();
    EXPECT_EQ(rules.editingPresetID(), std::nullopt);
}

TEST_F(ManagerRulesFixture, TestingAPresetPlaysItAndLightsItsRows) {
    // The mapping gives preset A a row, which is needed to see the active state below. Preset B
    // has none, so isMapped() is false for it.
    rules.setNewMappingNote(QStringLiteral("40"));
    rules.add();
    EffectManager effects{defaults.store};
    engine.setEffectManager(&effects);
    rules.testPreset(idOf(0));
    EXPECT_TRUE(engine.activePresetIDs().contains(idOf(0)));
    EXPECT_TRUE(rules.mappingRows().front().isActive);
    EXPECT_TRUE(rules.isMapped(idOf(0)));
    EXPECT_FALSE(rules.isMapped(idOf(1)));
}

TEST(MidiEffectManagerRulesTest, CardsAreTintedWhileMappedOrActiveAndBrightenUnderThePointer) {
    const QColor tint = StageStyle::softRed;
    QColor tint10 = tint, tint30 = tint;
    tint10.setAlphaF(0.1f);
    tint30.setAlphaF(0.3f);
    // Either of the first two chip flags gives the tinted colours, and the tint wins over
    // hovering. Without a tint, hovering brightens both fill and stroke on a chip, but just the
    // fill on a mapping row.
    const struct {
        CardLook look;
        QColor fill, stroke;
    } cases[] = {
        {CardLook::presetChip(false, false, false, tint), StageStyle::white04, StageStyle::white08},
        {CardLook::presetChip(false, false, true, tint), StageStyle::white07,
         StageStyle::surfaceStroke},
        {CardLook::presetChip(true, false, true, tint), tint10, tint30},
        {CardLook::presetChip(false, true, false, tint), tint10, tint30},
        {CardLook::mappingRow(false, false, tint), StageStyle::white04, StageStyle::white08},
        {CardLook::mappingRow(false, true, tint), StageStyle::white07, StageStyle::white08},
        {CardLook::mappingRow(true, true, tint), tint10, tint30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.look.fill, c.fill);
        EXPECT_EQ(c.look.stroke, c.stroke);
    }
}

TEST(MidiEffectManagerRulesTest, ALookChangesSmoothlyFromOneToTheOther) {
    const CardLook from{StageStyle::white04, StageStyle::white08};
    const CardLook to{QColor::fromRgbF(1, 0, 0, 0.5f), QColor::fromRgbF(0, 0, 1, 1)};
    const CardLook start = CardLook::blend(from, to, 0);
    const CardLook middle = CardLook::blend(from, to, 0.5);
    const CardLook end = CardLook::blend(from, to, 1);
    // The ends are compared as 8-bit colours, so tiny differences in QColor's finer internal
    // values do not matter.
    EXPECT_EQ(start.fill.rgba(), from.fill.rgba());
    EXPECT_EQ(end.stroke.rgba(), to.stroke.rgba());
    // Halfway, the alpha is (0.04 + 0.5) / 2 = 0.27. Green goes from 1 to 0 and gives 0.5, which
    // shows that the channels are mixed independently of alpha; weighting by alpha would pull
    // green towards the stronger red.
    EXPECT_NEAR(middle.fill.alphaF(), (0.04 + 0.5) / 2, 1e-3);
    EXPECT_NEAR(middle.fill.greenF(), 0.5, 1e-3);
    EXPECT_NEAR(middle.stroke.redF(), 0.5, 1e-3);
}
