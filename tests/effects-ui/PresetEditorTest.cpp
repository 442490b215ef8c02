/*
 * Drives the preset editor sheet through its real widgets and checks what each edit leaves behind
 * in the defaults store. The fixture clears the engine, shows the manager view and clicks its
 * new-preset button, so each fixture test starts with the sheet open on a single fresh preset.
 * Edits go in as clicks, keys and slider actions, and the result is read back through a separate
 * preset store over the same defaults. An edit held only in a widget or in the engine would
 * therefore not pass. The text formats are checked on their own, without a view.
 */
#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EditorValueTexts.h"
#include "effects-ui/EffectLayerPickerSheet.h"
#include "effects-ui/EffectLayerRow.h"
#include "effects-ui/EnvelopeEditor.h"
#include "effects-ui/MappingChipView.h"
#include "effects-ui/MidiEffectManagerController.h"
#include "effects-ui/MidiEffectManagerView.h"
#include "effects-ui/PresetEditorSheet.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "support/ManualClock.h"
#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "triggers/MidiEffectEngine.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Durations keep one decimal, envelope times and levels two. Trailing zeros stay, so 10.0 reads
// "10.0s" and 4.0 reads "4.00s".
TEST(PresetEditorTextsTest, ValuesShowWithAFixedNumberOfDecimals) {
    EXPECT_EQ(EditorValueTexts::durationText(1.0), QStringLiteral("1.0s"));
    EXPECT_EQ(EditorValueTexts::durationText(0.1), QStringLiteral("0.1s"));
    EXPECT_EQ(EditorValueTexts::durationText(10.0), QStringLiteral("10.0s"));
    EXPECT_EQ(EditorValueTexts::envelopeTimeText(0.5), QStringLiteral("0.50s"));
    EXPECT_EQ(EditorValueTexts::envelopeTimeText(4.0), QStringLiteral("4.00s"));
    EXPECT_EQ(EditorValueTexts::levelText(0.8), QStringLiteral("0.80"));
}

// The MIDI effect manager over a real engine without presets, with a new preset open in the
// editor sheet.
struct PresetEditorFixture : testing::Test {
    // The engine is emptied before the click, so the new preset is the only one and back() finds
    // it among both the chips and the stored presets. The view has to be shown because isVisible()
    // is false for a child of a hidden window.
    PresetEditorFixture() {
        engine.setPresets({});
        engine.setMappings({});
        view.resize(420, 600);
        view.show();
        view.newPresetButton()->click();
    }
    // Dereferences without a check: there is no sheet after Done until a chip's edit button opens
    // one again, so tests assert presetEditor() first where that matters.
    PresetEditorSheet& sheet() const { return *view.presetEditor(); }
    // Reads through a new store on each call, so it sees what has been written to the defaults by
    // now. back() needs at least one stored preset.
    MidiEffectPreset stored() {
        return MidiEffectPresetStore(defaults.store, eventLog).presets().back();
    }

    // The order matters: the engine is built from the three helpers and the view from the engine
    // and the effects. Destruction runs in reverse, so the view goes before what it refers to.
    TemporaryDefaults defaults;
    ManualClock clock;
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults.store);
    RecordedEventLog eventLog;
    MidiEffectEngine engine{defaults.store, clock, eventLog};
    MidiEffectManagerView view{engine, *effects};
};

TEST_F(PresetEditorFixture, EveryKeystrokeOfTheNameIsStoredAndShownOnTheChip) {
    ASSERT_NE(view.presetEditor(), nullptr);
    EXPECT_EQ(sheet().nameField()->text(), QStringLiteral("New Preset"));
    // With the whole text selected, the first key replaces "New Preset" instead of adding to it.
    sheet().nameField()->selectAll();
    QTest::keyClicks(sheet().nameField(), QStringLiteral("Hit"));
    EXPECT_EQ(view.presetChips().back()->title()->text(), QStringLiteral("Hit"));
    EXPECT_EQ(stored().name, QStringLiteral("Hit"));
    // No Return and no change of focus comes before the check, so the store has to follow each key
    // by itself.
    QTest::keyClick(sheet().nameField(), Qt::Key_Backspace);
    EXPECT_EQ(stored().name, QStringLiteral("Hi"));
}

TEST_F(PresetEditorFixture, ToggleHidesTheDurationAndKeepsIt) {
    EXPECT_TRUE(sheet().durationColumn()->isVisible());
    EXPECT_EQ(sheet().durationLabel()->text(), QStringLiteral("1.0s"));
    // triggerAction moves the slider as a user's action would; its top end stands for 10.0 s and
    // its bottom end for 0.1 s.
    sheet().durationSlider()->triggerAction(QSlider::SliderToMaximum);
    EXPECT_EQ(sheet().durationLabel()->text(), QStringLiteral("10.0s"));
    EXPECT_DOUBLE_EQ(stored().duration, 10.0);

    sheet().toggleButton()->click();
    EXPECT_EQ(stored().mode, MidiEffectTriggerMode::toggle);
    EXPECT_FALSE(sheet().durationColumn()->isVisible());
    // Toggle mode hides the column but leaves the stored 10.0 alone, so going back to one-shot
    // finds the slider still at its last step.
    EXPECT_DOUBLE_EQ(stored().duration, 10.0);
    sheet().oneShotButton()->click();
    EXPECT_TRUE(sheet().durationColumn()->isVisible());
    EXPECT_EQ(sheet().durationSlider()->value(), ContinuousSlider::steps);
    sheet().durationSlider()->triggerAction(QSlider::SliderToMinimum);
    EXPECT_EQ(sheet().durationLabel()->text(), QStringLiteral("0.1s"));
}

TEST_F(PresetEditorFixture, DoneClosesTheSheetAndReopeningShowsTheEdits) {
    sheet().toggleButton()->click();
    QTest::keyClick(&sheet(), Qt::Key_Return); // the default button
    // No event loop runs here, so a deletion put off with deleteLater has to be delivered by hand
    // before the view's pointer to the sheet can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.presetEditor(), nullptr);
    EXPECT_EQ(view.controller().editingPresetID(), std::nullopt);

    view.presetChips().back()->editButton()->click();
    ASSERT_NE(view.presetEditor(), nullptr);
    // The reopened sheet is a new one, so the checked button and the hidden column can only come
    // from the preset's kept state.
    EXPECT_TRUE(sheet().toggleButton()->isChecked());
    EXPECT_FALSE(sheet().durationColumn()->isVisible());
}

TEST_F(PresetEditorFixture, EnvelopeChangesAreStoredAsTheSliderMoves) {
    EnvelopeEditor& envelope = *sheet().envelopeEditor();
    EXPECT_EQ(envelope.releaseLabel()->text(), QStringLiteral("0.50s"));
    envelope.attackSlider()->triggerAction(QSlider::SliderToMaximum);
    // Attack at its maximum is 2.0; the last figure is the release, still the 0.5 its label
    // showed.
    EXPECT_EQ(stored().envelope, (EffectEnvelope{2.0, 1.0, 0.5}));
}

TEST_F(PresetEditorFixture, LayersAreAddedFromThePickerAndRemovedOneByOne) {
    EXPECT_TRUE(sheet().noLayersLabel()->isVisible());
    // The same effect is picked twice, which must give two separate layers rather than one.
    for (int time = 0; time < 2; ++time) {
        sheet().addLayerButton()->click();
        ASSERT_NE(sheet().layerPicker(), nullptr);
        for (QPushButton* button : sheet().layerPicker()->effectButtons())
            if (button->property("effectID") == QStringLiteral("strobe"))
                button->click();
        // The picker may be gone already or merely hidden until its deletion; both count as
        // closed.
        EXPECT_FALSE(sheet().layerPicker() && sheet().layerPicker()->isVisible());
    }
    ASSERT_EQ(stored().effectLayers.size(), 2);
    EXPECT_EQ(stored().effectLayers.front().parameterValues,
              (QMap<QString, float>{{QStringLiteral("strobe.speed"), 1.0f},
                                    {QStringLiteral("strobe.dutyCycle"), 1.0f}}));
    ASSERT_EQ(sheet().layerRows().size(), 2);
    EXPECT_FALSE(sheet().noLayersLabel()->isVisible());

    // Setting the second layer's first line to 0 marks it, so after the first layer is removed the
    // survivor is known by its value as well as its id.
    sheet().layerRows().at(1)->lines().at(0).slider->triggerAction(QSlider::SliderToMinimum);
    // The id is taken before the deletion, while the layer is still at index 1.
    const QUuid kept = stored().effectLayers.at(1).id;
    sheet().layerRows().at(0)->deleteButton()->click();
    ASSERT_EQ(stored().effectLayers.size(), 1);
    EXPECT_EQ(stored().effectLayers.front().id, kept);
    EXPECT_FLOAT_EQ(stored().effectLayers.front().parameterValues.value("strobe.speed"), 0.0f);

    sheet().addLayerButton()->click();
    sheet().layerPicker()->cancelButton()->click();
    EXPECT_EQ(stored().effectLayers.size(), 1);
}
