/*
 * Works the MIDI mapping panel as a user would, with clicks and typed keys, and checks that
 * widgets and engine agree afterwards. Input goes from a field or button through the panel's
 * controller to the engine, and the panel then updates its rows, chips, picker and labels from the
 * engine's lists. Where a test needs a mapping merely as a starting point, it calls the controller
 * directly instead of typing. Results are read right after the input, except for the row's colour,
 * which is animated.
 */
#include "effects-ui/MidiEffectManagerView.h"
#include "effects-ui/MappingChipView.h"
#include "effects-ui/MappingRowView.h"
#include "effects-ui/MidiEffectManagerController.h"
#include "platform/MainThreadDeleter.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "render/EffectManager.h"
#include "support/ManualClock.h"
#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiNoteUserInfo.h"
#include "ui/CardLook.h"
#include "ui/StageStyle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The panel over a real engine holding two presets and no mappings, shown.
struct ManagerViewFixture : testing::Test {
    // The presets need just names, since no test here plays them. The panel is shown because the
    // tests ask widgets whether they are visible, which is false inside a hidden window.
    ManagerViewFixture() {
        MidiEffectPreset first;
        first.name = QStringLiteral("Flash");
        MidiEffectPreset second;
        second.name = QStringLiteral("Strobe Hit");
        engine.setPresets({first, second});
        engine.setMappings({});
        view.resize(420, 600);
        view.show();
    }
    // Joins each row's note text and preset name, for example "40 Strobe Hit", so one comparison
    // covers the number of rows, their order and their contents.
    QStringList rowLabels() const {
        QStringList labels;
        for (MappingRowView* row : view.mappingRows())
            labels.append(row->noteField()->text() + QLatin1Char(' ') + row->label()->text());
        return labels;
    }

    // The view is declared last because it refers to the engine and the effect manager, which are
    // built from the members above it. It is therefore destroyed before them.
    TemporaryDefaults defaults;
    ManualClock clock;
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults.store);
    RecordedEventLog eventLog;
    MidiEffectEngine engine{defaults.store, clock, eventLog};
    MidiEffectManagerView view{engine, *effects};
};

TEST_F(ManagerViewFixture, TheAddRowMapsATypedNoteToThePickedPreset) {
    EXPECT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("0 mappings"));
    EXPECT_EQ(view.presetPicker()->currentText(), QStringLiteral("Flash"));
    EXPECT_FALSE(view.addButton()->isEnabled());

    // 128 is one above the highest MIDI note, so the Add button has to stay disabled.
    QTest::keyClicks(view.noteField(), QStringLiteral("128"));
    EXPECT_FALSE(view.addButton()->isEnabled());
    QTest::keyClick(view.presetPicker(), Qt::Key_Down);
    // Selecting the text makes the next keys replace "128"; otherwise "40" would be added to it
    // and the note would stay invalid.
    view.noteField()->selectAll();
    QTest::keyClicks(view.noteField(), QStringLiteral("40"));
    EXPECT_TRUE(view.addButton()->isEnabled());
    // Return in the note field does the same as pressing the Add button.
    QTest::keyClick(view.noteField(), Qt::Key_Return);

    EXPECT_EQ(rowLabels(), QStringList{QStringLiteral("40 Strobe Hit")});
    EXPECT_FALSE(view.emptyState()->isVisible());
    EXPECT_EQ(view.noteField()->text(), QString());
    EXPECT_EQ(view.presetPicker()->currentText(), QStringLiteral("Strobe Hit"));
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("1 mapping"));
    EXPECT_TRUE(view.presetChips().at(1)->mappedBadge()->isVisible());
    EXPECT_FALSE(view.presetChips().at(0)->mappedBadge()->isVisible());
}

TEST_F(ManagerViewFixture, AChipArmsLearnAndTheNextNoteMapsToIt) {
    EXPECT_FALSE(view.learnBadge()->isVisible());
    view.presetChips().at(1)->learnButton()->click();
    EXPECT_TRUE(view.learnBadge()->isVisible());
    // Posts the note the way a MIDI input would announce it. The armed chip takes note 52, and
    // learning ends, which hides the badge.
    NotificationCenter::defaultCenter().post(QLatin1String(NotificationName::midiNoteReceived),
                                             MidiNoteUserInfo::make(52, 1, 100));
    EXPECT_FALSE(view.learnBadge()->isVisible());
    EXPECT_EQ(rowLabels(), QStringList{QStringLiteral("52 Strobe Hit")});
}

TEST_F(ManagerViewFixture, ARowCommitsItsNoteOnReturnRevertsBadTextAndRemovesItself) {
    view.controller().setNewMappingNote(QStringLiteral("60"));
    view.controller().add();
    MappingRowView* row = view.mappingRows().front();
    QLineEdit* field = row->noteField();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("7a"));
    // "7a" is not a note, so Return restores the current 60 and leaves the mapping alone.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("60"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("+72"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(engine.mappings().front().note, 72);
    // The row widget must survive the change of its note, or the row and field pointers used here
    // would dangle and the user would lose the field being edited.
    ASSERT_EQ(view.mappingRows().front(), row); // the same row, keeping the text as typed
    EXPECT_EQ(field->text(), QStringLiteral("+72"));

    // The row leaves the panel with this click, so the test does not use its row or field pointer
    // again.
    row->removeButton()->click();
    EXPECT_TRUE(engine.mappings().isEmpty());
    EXPECT_TRUE(view.mappingRows().isEmpty());
}

TEST_F(ManagerViewFixture, DeletingAPresetRemovesItsChipAndRows) {
    // Chooses the preset explicitly, so the mapping belongs to the chip deleted below.
    view.controller().setNewMappingPresetID(engine.presets().at(0).id);
    view.controller().setNewMappingNote(QStringLiteral("30"));
    view.controller().add();
    // Deleting the preset takes its mapping row away as well, and the picker moves on to the
    // remaining preset.
    view.presetChips().at(0)->deleteButton()->click();
    ASSERT_EQ(view.presetChips().size(), 1);
    EXPECT_EQ(view.presetChips().front()->title()->text(), QStringLiteral("Strobe Hit"));
    EXPECT_TRUE(view.mappingRows().isEmpty());
    EXPECT_EQ(view.presetPicker()->currentText(), QStringLiteral("Strobe Hit"));

    // With the last preset gone there is nothing to pick, so a label takes the place of the
    // picker.
    view.presetChips().front()->deleteButton()->click();
    EXPECT_FALSE(view.presetPicker()->isVisible());
    EXPECT_TRUE(view.noPresetsLabel()->isVisible());
}

TEST_F(ManagerViewFixture, NewPresetAddsAChipAtTheEndAndChoosesIt) {
    view.newPresetButton()->click();
    ASSERT_EQ(view.presetChips().size(), 3);
    EXPECT_EQ(view.presetChips().back()->title()->text(), QStringLiteral("New Preset"));
    // The picker moves from its first entry to the new preset, so a note typed next would map to
    // it.
    EXPECT_EQ(view.presetPicker()->currentText(), QStringLiteral("New Preset"));
}

TEST_F(ManagerViewFixture, ARowTurnsToItsPlayingLookOverTheQuickAnimation) {
    view.controller().setNewMappingNote(QStringLiteral("60"));
    view.controller().add();
    QCoreApplication::processEvents(); // a row put in a shown panel shows on the next turn
    MappingRowView* row = view.mappingRows().front();
    const CardLook idle = CardLook::mappingRow(false, false, StageStyle::softRed);
    const CardLook playing = CardLook::mappingRow(true, false, StageStyle::softRed);
    EXPECT_EQ(row->shownLook().fill, idle.fill);
    // Tells the row directly that its preset is playing, so no effect has to run. The dot appears
    // at once, while the fill starts from the idle colour.
    row->showMapping(60, QStringLiteral("Flash"), true);
    EXPECT_TRUE(row->activeDot()->isVisible());
    EXPECT_NE(row->shownLook().fill, playing.fill); // on its way
    ASSERT_EVENTUALLY_EQ(row->shownLook().fill, playing.fill, 1000);
}
