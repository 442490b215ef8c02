/*
 * Checks how the parameter values of a MIDI effect layer are read, created and edited, first as
 * plain data in LayerValues and then through the widgets. A layer stores values by parameter id,
 * and an id without an entry counts as full strength, 1.0. EffectLayerRow shows one line per
 * parameter of the layer's effect and reports an edit by signal with a whole changed layer, while
 * the picker sheet reports only the id of the chosen effect.
 */
#include "effects-ui/ContinuousSlider.h"
#include "effects-ui/EffectLayerPickerSheet.h"
#include "effects-ui/EffectLayerRow.h"
#include "effects-ui/LayerValues.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "support/TemporaryDefaults.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(EffectLayersTest, AMissingValueIsFullStrengthAndSettingOneLeavesTheOthers) {
    MidiEffectLayer layer;
    layer.effectID = QStringLiteral("strobe");
    // "old.key" is not a parameter of the strobe effect. It has to survive the edit below, so that
    // changing one value never drops entries the effect does not know.
    layer.parameterValues = {{QStringLiteral("strobe.speed"), 0.5f},
                             {QStringLiteral("old.key"), 0.3f}};
    EXPECT_FLOAT_EQ(LayerValues::value(layer, QStringLiteral("strobe.speed")), 0.5f);
    EXPECT_FLOAT_EQ(LayerValues::value(layer, QStringLiteral("strobe.dutyCycle")), 1.0f);
    // The zero must be stored as an entry of its own: left out, it would read as missing and
    // therefore as 1.0. The result also keeps the layer's id, so it still stands for the same
    // layer.
    const MidiEffectLayer changed =
        LayerValues::withValue(layer, QStringLiteral("strobe.dutyCycle"), 0.0f);
    EXPECT_EQ(changed.parameterValues,
              (QMap<QString, float>{{QStringLiteral("strobe.speed"), 0.5f},
                                    {QStringLiteral("strobe.dutyCycle"), 0.0f},
                                    {QStringLiteral("old.key"), 0.3f}}));
    EXPECT_EQ(changed.id, layer.id);
}

TEST(EffectLayersTest, ANewLayerHoldsEveryParameterOfItsEffectAtFullStrength) {
    TemporaryDefaults defaults;
    const auto effects = makeMainThreadShared<EffectManager>(defaults.store);
    const MidiEffectLayer strobe = LayerValues::newLayer(QStringLiteral("strobe"), *effects);
    EXPECT_EQ(strobe.effectID, QStringLiteral("strobe"));
    EXPECT_EQ(strobe.parameterValues,
              (QMap<QString, float>{{QStringLiteral("strobe.speed"), 1.0f},
                                    {QStringLiteral("strobe.dutyCycle"), 1.0f}}));
    // An unknown effect id still gives a layer, just one without values.
    EXPECT_TRUE(
        LayerValues::newLayer(QStringLiteral("nothing"), *effects).parameterValues.isEmpty());
    // Two layers for the same effect get different ids, so a layer is identified by its own id and
    // not by its effect.
    EXPECT_NE(LayerValues::newLayer(QStringLiteral("strobe"), *effects).id, strobe.id);
}

TEST(EffectLayersTest, ARowShowsItsEffectsParametersAndWritesTheMovedOneOnly) {
    TemporaryDefaults defaults;
    const auto effects = makeMainThreadShared<EffectManager>(defaults.store);
    MidiEffectLayer layer;
    layer.effectID = QStringLiteral("zoompunch");
    // Only the first parameter gets a value. The second is left out on purpose, so that its line
    // has to show the default of 100% with the slider at its last step.
    layer.parameterValues = {{effects->effect<ZoomPunchEffect>().parameters().at(0).id, 0.5f}};
    EffectLayerRow row(layer, *effects);
    EXPECT_EQ(row.nameLabel()->text(), QStringLiteral("Zoom Punch"));
    EXPECT_EQ(row.idLabel()->text(), QStringLiteral("zoompunch"));
    const QList<EffectParameter> parameters = effects->effect<ZoomPunchEffect>().parameters();
    ASSERT_EQ(row.lines().size(), parameters.size());
    for (int index = 0; index < parameters.size(); ++index)
        EXPECT_EQ(row.lines().at(index).parameterID, parameters.at(index).id);
    EXPECT_EQ(row.lines().at(0).percent->text(), QStringLiteral("50%"));
    EXPECT_EQ(row.lines().at(1).percent->text(), QStringLiteral("100%"));
    EXPECT_EQ(row.lines().at(1).slider->value(), ContinuousSlider::steps);

    QSignalSpy edits(&row, &EffectLayerRow::layerEdited);
    // Triggers the slider's own action, as a user's key press would, and must lead to exactly one
    // edit.
    row.lines().at(1).slider->triggerAction(QSlider::SliderToMinimum);
    ASSERT_EQ(edits.size(), 1);
    // The first argument of the first signal is the complete layer: the untouched 0.5 is carried
    // along and the moved parameter is added as 0.
    const auto edited = edits.front().front().value<MidiEffectLayer>();
    EXPECT_EQ(edited.parameterValues,
              (QMap<QString, float>{{parameters.at(0).id, 0.5f}, {parameters.at(1).id, 0.0f}}));
    EXPECT_EQ(row.lines().at(1).percent->text(), QStringLiteral("0%"));
}

TEST(EffectLayersTest, AnUnknownEffectShowsItsHeaderOnly) {
    TemporaryDefaults defaults;
    const auto effects = makeMainThreadShared<EffectManager>(defaults.store);
    MidiEffectLayer layer;
    // No effect has this id, so the row has no parameters to list and shows the id in place of a
    // name. It can still be deleted.
    layer.effectID = QStringLiteral("retired");
    EffectLayerRow row(layer, *effects);
    EXPECT_EQ(row.nameLabel()->text(), QStringLiteral("retired"));
    EXPECT_TRUE(row.lines().isEmpty());
    QSignalSpy removals(&row, &EffectLayerRow::deleteRequested);
    row.deleteButton()->click();
    EXPECT_EQ(removals.size(), 1);
}

TEST(EffectLayersTest, ThePickerListsAllEffectsByCategory) {
    EffectLayerPickerSheet picker;
    QStringList ids;
    for (QPushButton* button : picker.effectButtons())
        ids.append(button->property("effectID").toString());
    EXPECT_EQ(ids.size(), 26);
    // The slice covers positions 13 to 23. "zoompunch" is the fourth in it, so its button is at 13
    // + 3 = 16, the one clicked below.
    EXPECT_EQ(ids.mid(13, 11), (QStringList{"subdrop", "shockwave", "whiteout", "zoompunch",
                                            "glitchslam", "spinkick", "bassshake", "chromapulse",
                                            "lightning", "vortex", "smear"}));
    QSignalSpy chosen(&picker, &EffectLayerPickerSheet::effectChosen);
    picker.effectButtons().at(16)->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toString(), QStringLiteral("zoompunch"));
}
