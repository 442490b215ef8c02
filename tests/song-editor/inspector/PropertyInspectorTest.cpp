/*
 * Tests what the property inspector shows for the selected event and how its preset buttons change
 * that event. The fixture opens a generator song, builds the inspector on its model and shows it;
 * the tests then change the document, the selection or the user's presets and read the widgets.
 * The inspector depends on the selection and the document together, so an event has to exist and
 * be selected before its content appears. The time texts are checked apart from this, in a table
 * without widgets.
 */
#include "../EditorFixture.h"

#include "render/CameraOverlayEffect.h"
#include "render/CameraPresetManager.h"
#include "song-editor/inspector/CameraLookSection.h"
#include "song-editor/inspector/InspectorTimes.h"
#include "song-editor/inspector/ParameterCurveEditorView.h"
#include "song-editor/inspector/PropertyInspectorView.h"
#include "song-editor/model/AutomationPreset.h"
#include "support/WaitUntil.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Tenths are cut off, not rounded, and the end comes from the exact sum rather than from the two
// texts: 59.99 + 0.02 = 60.01 reads 01:00.0, although the parts read 00:59.9 and 00:00.0.
TEST(InspectorTimesTable, TruncatesTenthsAndAddsTheEnd) {
    struct Case {
        double start;
        double duration;
        InspectorTimes expected;
    };
    // A NaN duration makes the end NaN as well. Both read 00:00.0, while the start keeps its own
    // text.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {75.25, 4.5, {"01:15.2", "00:04.5", "01:19.7"}},
        {0, 2, {"00:00.0", "00:02.0", "00:02.0"}},
        {59.99, 0.02, {"00:59.9", "00:00.0", "01:00.0"}},
        {600, 0.1, {"10:00.0", "00:00.1", "10:00.1"}},
        {1, notANumber, {"00:01.0", "00:00.0", "00:00.0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectorTimes::of(c.start, c.duration), c.expected)
            << c.start << " + " << c.duration;
}

// The inspector of a generator song's editor, shown.
class PropertyInspector : public EditorFixture {
protected:
    // A child widget counts as visible only when its ancestors are shown, so showsEvent and button
    // depend on the inspector being shown here.
    void SetUp() override {
        model = openGenerator();
        inspector = std::make_unique<PropertyInspectorView>(*model);
        inspector->resize(900, 220);
        inspector->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    }
    // Needs both halves: the content visible and the empty state hidden.
    bool showsEvent() const {
        return inspector->eventContent()->isVisible() && !inspector->emptyState()->isVisible();
    }
    // Takes the first visible button with exactly this text and passes over hidden ones; null when
    // there is none.
    QPushButton* button(const QString& text) const {
        for (QPushButton* candidate : inspector->findChildren<QPushButton*>())
            if (candidate->text() == text && candidate->isVisible())
                return candidate;
        return nullptr;
    }
    // Lists the texts by item index, not by row and column. The grid may hold nothing but push
    // buttons, because the result of the cast is used unchecked.
    static QStringList buttonTexts(QGridLayout* grid) {
        QStringList texts;
        for (int i = 0; i < grid->count(); ++i)
            texts << qobject_cast<QPushButton*>(grid->itemAt(i)->widget())->text();
        return texts;
    }
    // The choreography must hold at least one event, as QList::first needs a list that is not
    // empty.
    const ChoreographyEvent& onlyEvent() const {
        return model->document().choreography().events.first();
    }

    std::unique_ptr<SongEditorViewModel> model;
    // Declared after the model, so it is destroyed while the model still exists.
    std::unique_ptr<PropertyInspectorView> inspector;
};

TEST_F(PropertyInspector, ShowsTheSelectedEventUntilItIsGone) {
    EXPECT_FALSE(showsEvent()) << "nothing selected";
    model->document().setChoreography(
        choreographyOf({makeEvent(QStringLiteral("hueShift"), 75.25, 4.5)}));
    EXPECT_FALSE(showsEvent()) << "an event, but none selected";

    model->selection().setSelectedEventID(onlyEvent().id);
    ASSERT_TRUE(showsEvent());
    EXPECT_EQ(inspector->nameLabel()->text(), QStringLiteral("Hue Shift"));
    EXPECT_EQ(inspector->startLabel()->text(), QStringLiteral("01:15.2"));
    EXPECT_EQ(inspector->durationLabel()->text(), QStringLiteral("00:04.5"));
    EXPECT_EQ(inspector->endLabel()->text(), QStringLiteral("01:19.7"));
    // rgb() ignores the alpha channel, so this compares just the colour of one pixel of the dot.
    EXPECT_EQ(inspector->categoryDot()->pixmap().toImage().pixelColor(4, 4).rgb(),
              EffectCategory(EffectCategory::color).displayColor().rgb());
    EXPECT_FALSE(inspector->cameraLook()->isVisible());

    // 75.25 + 10 = 85.25 s, cut to 01:25.2.
    model->editing().moveEvent(onlyEvent().id, 10);
    EXPECT_EQ(inspector->startLabel()->text(), QStringLiteral("01:25.2")) << "edits show at once";

    model->editing().deleteSelectedEvent();
    EXPECT_FALSE(showsEvent());

    // An undone creation leaves the selection on an event that no longer exists.
    model->editing().addEvent(QStringLiteral("invert"));
    ASSERT_TRUE(showsEvent());
    model->document().undo();
    // The ID is still selected here, so the inspector has to look the event up in the document and
    // treat a failed lookup like no selection.
    ASSERT_TRUE(model->selection().selectedEventID());
    EXPECT_FALSE(showsEvent());
}

TEST_F(PropertyInspector, TheCurvesOfTheShownEventKeepTheirEditorWhileItChanges) {
    EXPECT_EQ(inspector->curveArea()->widget(), nullptr);
    model->document().setChoreography(choreographyOf(
        {makeEvent(QStringLiteral("invert"), 1, 4), makeEvent(QStringLiteral("hueShift"), 6, 2)}));
    const QUuid invert = model->document().choreography().events[0].id;
    model->selection().setSelectedEventID(invert);
    // The cast gives null both for an empty area and for another kind of widget, so the ASSERT
    // covers the two cases.
    auto* editor = qobject_cast<ParameterCurveEditorView*>(inspector->curveArea()->widget());
    ASSERT_TRUE(editor);

    model->editing().moveEvent(invert, 1);
    EXPECT_EQ(inspector->curveArea()->widget(), editor) << "an edit keeps the editor";

    model->selection().setSelectedEventID(model->document().choreography().events[1].id);
    auto* other = qobject_cast<ParameterCurveEditorView*>(inspector->curveArea()->widget());
    ASSERT_TRUE(other);
    // The first editor may be gone by now, so its address is compared but never followed.
    EXPECT_NE(other, editor);
    model->selection().setSelectedEventID(std::nullopt);
    EXPECT_EQ(inspector->curveArea()->widget(), nullptr);
}

TEST_F(PropertyInspector, ACurvePresetShapesEveryCurveOneUndoStepEach) {
    model->editing().addCameraEvent(CameraPreset::builtInPresets().first());
    ASSERT_EQ(onlyEvent().parameterCurves.size(), 6);
    // A copy by value, which keeps the curves as they were before the click for the comparison
    // after the undo.
    const Choreography beforePulse = model->document().choreography();
    // Adding the camera event may have left steps of its own, so the six new ones are counted from
    // here.
    const qsizetype steps = model->document().history().undoCount();

    QTest::mouseClick(button(QStringLiteral("Pulse")), Qt::LeftButton);
    for (const ParameterCurve& curve : onlyEvent().parameterCurves)
        EXPECT_EQ(points(curve.keyframes),
                  points(automationPresetKeyframes(AutomationPreset::pulse)))
            << curve.id.toStdString();
    EXPECT_EQ(model->document().history().undoCount(), steps + 6);

    model->document().undo();
    // Fetched again after the undo, so that it refers to the restored state. The curves are
    // changed in list order, one step each, so a single undo brings back index 5 and leaves index
    // 4 with the pulse.
    const QList<ParameterCurve>& curves = onlyEvent().parameterCurves;
    EXPECT_EQ(points(curves[5].keyframes),
              points(beforePulse.events.first().parameterCurves[5].keyframes));
    EXPECT_EQ(points(curves[4].keyframes),
              points(automationPresetKeyframes(AutomationPreset::pulse)))
        << "one undo restores only the last curve";
}

TEST_F(PropertyInspector, ACameraEventOffersTheLooksAndTheUsersOwnPresets) {
    model->editing().addCameraEvent(CameraPreset::builtInPresets().first());
    CameraLookSection* looks = inspector->cameraLook();
    ASSERT_TRUE(looks->isVisible());
    QStringList builtInNames;
    for (const CameraPreset& preset : CameraPreset::builtInPresets())
        builtInNames << preset.name;
    EXPECT_EQ(buttonTexts(looks->builtInGrid()), builtInNames);
    EXPECT_EQ(looks->builtInGrid()->rowCount(), 4);
    EXPECT_FALSE(looks->userTitle()->isVisible()) << "no preset manager";

    CameraPresetManager presets(QStringLiteral("inspector.userPresets"), defaults.store);
    model->editing().setCameraPresetManager(&presets);
    model->selection().setSelectedEventID(onlyEvent().id);
    // The title stays hidden both without a manager and with a manager that has no presets.
    EXPECT_FALSE(looks->userTitle()->isVisible()) << "an empty list";

    CameraOverlayEffect effect;
    presets.addPreset(QStringLiteral("Mine"), effect);
    presets.addPreset(QStringLiteral("Also Mine"), effect);
    presets.addPreset(QStringLiteral("Third"), effect);
    // Polls instead of checking at once, so the test also passes when the section updates only
    // after events have been processed.
    ASSERT_TRUE(waitUntil([&] { return looks->userTitle()->isVisible(); }))
        << "a preset saved elsewhere shows up";
    EXPECT_EQ(buttonTexts(looks->userGrid()),
              (QStringList{QStringLiteral("Mine"), QStringLiteral("Also Mine"),
                           QStringLiteral("Third")}));
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Item 2 is the third button. With two buttons to a row it is the first in the second row: row
    // 1, column 0.
    looks->userGrid()->getItemPosition(2, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(std::pair(row, column), std::pair(1, 0)) << "the odd one starts a half row";

    const CameraPreset& neon = CameraPreset::builtInPresets()[2];
    // Clicking a look changes the event that is already there: it takes the preset's name as its
    // label and the preset's values in its curves.
    QTest::mouseClick(button(neon.name), Qt::LeftButton);
    EXPECT_EQ(onlyEvent().label, std::optional(neon.name));
    for (const ParameterCurve& curve : onlyEvent().parameterCurves) {
        if (curve.id == QLatin1String("camera.threshold")) {
            // The threshold goes into the curve unscaled, so the exact value is expected.
            EXPECT_EQ(curve.keyframes.first().value, neon.threshold);
        }
    }
}

} // namespace
