/*
 * Checks the camera settings from the rules up to the sheet, with a fake camera backend so that no
 * real device is opened. CameraConfigRules turns choices of preset and mode into values on the
 * shared CameraOverlayEffect and tracks which preset is still selected; the view tests drive the
 * same effect through pickers, sliders and buttons. Each test builds a SheetBench, acts on the
 * rules or the widgets, and then reads the effect, the presets or the fake backend to see what
 * arrived.
 */
#include "effects-ui/CameraConfigRules.h"
#include "effects-ui/CameraConfigView.h"
#include "effects-ui/CameraPreviewView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRackView.h"
#include "effects-ui/EffectRow.h"
#include "platform/CameraCapture.h"
#include "platform/MainThreadDeleter.h"
#include "render/CameraPresetManager.h"
#include "render/EffectManager.h"
#include "sources/CameraPreviewRenderer.h"
#include "sources/OverlayManager.h"
#include "support/FakeCameraBackend.h"
#include "support/ManualClock.h"
#include "support/TemporaryDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Mode = CameraConfigRules::Mode;

// Holds what a sheet needs to run: settings storage, effects, overlays and a fake camera. The
// order of the members matters: defaults comes first because the effects and the overlays are both
// built on its store, and it is destroyed last.
struct SheetBench {
    explicit SheetBench(QList<CameraDevice> cameras = {}) {
        auto backend = std::make_unique<FakeCameraBackend>();
        backend->devices = std::move(cameras);
        // The pointer is taken before the move below, which leaves backend empty. The overlay
        // manager owns the fake from then on, and tests use this pointer to read what was started
        // on it.
        camera = backend.get();
        overlays = std::make_shared<OverlayManager>(defaults.store, std::move(backend));
    }

    CameraOverlayEffect& effect() { return effects->effect<CameraOverlayEffect>(); }
    CameraPresetManager& presets() { return effects->cameraPresetManager(); }
    CameraCapture& capture() { return overlays->ensureCameraCapture(); }
    // Looks a built-in preset up by its shown name, so that tests need no fixed ids. An unknown
    // name gives a null id.
    QUuid builtInID(const QString& name) const {
        for (const CameraPreset& preset : CameraPreset::builtInPresets())
            if (preset.name == name)
                return preset.id;
        return {};
    }

    TemporaryDefaults defaults;
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults.store);
    FakeCameraBackend* camera = nullptr;
    std::shared_ptr<OverlayManager> overlays;
};

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// names.
QStringList labelsOf(const QList<CameraConfigRules::Row>& rows) {
    QStringList labels;
    for (const auto& row : rows)
        labels << row.label;
    return labels;
}

} // namespace

TEST(CameraConfigRulesTest, AChosenPresetIsAppliedAndStaysSelectedUntilAValueMoves) {
    SheetBench bench;
    CameraConfigRules rules(bench.effect(), bench.presets());
    rules.choosePreset(bench.builtInID(QStringLiteral("Green Screen")));
    const CameraOverlayEffect& effect = bench.effect();
    EXPECT_FLOAT_EQ(effect.mode(), 0.66f);
    EXPECT_FLOAT_EQ(effect.threshold(), 0.3f);
    EXPECT_FLOAT_EQ(effect.opacity(), 0.9f);
    EXPECT_FLOAT_EQ(effect.param1(), 0.33f);
    EXPECT_FLOAT_EQ(effect.param2(), 0.5f);
    EXPECT_FLOAT_EQ(effect.flipHorizontal(), 1.0f);
    // The mode is derived from the effect's number: the preset wrote 0.66, which reads back as
    // chromaKey.
    EXPECT_EQ(rules.selectedMode(), Mode::chromaKey);
    EXPECT_EQ(rules.selectedPresetID(), bench.builtInID(QStringLiteral("Green Screen")));
    EXPECT_FALSE(rules.canDeleteSelectedPreset());

    // Mirror and the effect's own mode keep the selection; any other value clears it.
    bench.effect().setFlipHorizontal(0);
    bench.effect().setMode(0.7f);
    EXPECT_TRUE(rules.selectedPresetID());
    // The preset had set 0.5, so 0.4 is a real change. It is written on the effect directly, which
    // shows that the rules follow the effect and not only calls made through them.
    bench.effect().setParam2(0.4f);
    EXPECT_EQ(rules.selectedPresetID(), std::nullopt);
}

TEST(CameraConfigRulesTest, TheModePickerWritesTheCanonicalModeAndClearsThePreset) {
    SheetBench bench;
    CameraConfigRules rules(bench.effect(), bench.presets());
    rules.choosePreset(bench.builtInID(QStringLiteral("White Silhouette")));
    // Choosing a mode through the rules drops the preset, unlike the same value set on the effect
    // itself in the test above. The mode is stored as a number, 0.33 for edge detection.
    rules.chooseMode(Mode::edgeDetection);
    EXPECT_FLOAT_EQ(bench.effect().mode(), 0.33f);
    EXPECT_EQ(rules.selectedPresetID(), std::nullopt);
    // The rows depend on the mode alone, as rowsFor needs no effect or preset. Opacity is not
    // among them; the view adds that row itself, which is why raw gives an empty list here but one
    // row in the sheet.
    EXPECT_EQ(labelsOf(CameraConfigRules::rowsFor(Mode::edgeDetection)),
              QStringList({"Sensitivity", "Thickness", "Edge Color"}));
    EXPECT_EQ(labelsOf(CameraConfigRules::rowsFor(Mode::silhouette)),
              QStringList({"Threshold", "Softness", "Color (Hue)"}));
    EXPECT_EQ(labelsOf(CameraConfigRules::rowsFor(Mode::chromaKey)),
              QStringList({"Key Hue", "Range", "Tolerance"}));
    EXPECT_TRUE(CameraConfigRules::rowsFor(Mode::raw).isEmpty());
}

TEST(CameraConfigRulesTest, SavingTrimsTheNameAndDeletingReturnsToCustom) {
    SheetBench bench;
    CameraConfigRules rules(bench.effect(), bench.presets());
    // A name of blanks and tabs is empty once trimmed, so it is refused and nothing is stored.
    EXPECT_FALSE(rules.savePreset(QStringLiteral(" \t  ")));
    EXPECT_TRUE(bench.presets().userPresets().isEmpty());
    EXPECT_TRUE(rules.savePreset(QStringLiteral("\t Stage left  ")));
    ASSERT_EQ(bench.presets().userPresets().size(), 1);
    const CameraPreset saved = bench.presets().userPresets().front();
    EXPECT_EQ(saved.name, QStringLiteral("Stage left"));
    EXPECT_EQ(rules.selectedPresetID(), std::nullopt) << "the selection does not move";
    // Saved presets are listed after the built-in ones, so the new one is the last.
    EXPECT_EQ(rules.presets().size(), CameraPreset::builtInPresets().size() + 1);
    EXPECT_EQ(rules.presets().last().id, saved.id);

    rules.choosePreset(saved.id);
    // Only a selected user preset can be deleted; the first test gets false here for a built-in
    // one. Afterwards no id is selected, which the sheet shows as "Custom".
    EXPECT_TRUE(rules.canDeleteSelectedPreset());
    rules.deleteSelectedPreset();
    EXPECT_TRUE(bench.presets().userPresets().isEmpty());
    EXPECT_EQ(rules.selectedPresetID(), std::nullopt);
}

TEST(CameraConfigViewTest, WithoutACameraThePickerOffersNoneAndNothingStarts) {
    SheetBench bench;
    CameraConfigView sheet(bench.effect(), bench.presets(), bench.capture(), bench.defaults.store);
    sheet.show();
    QApplication::processEvents();
    // "None" is an entry of its own, so the picker holds one item even with an empty device list.
    EXPECT_EQ(sheet.devicePicker()->count(), 1);
    EXPECT_EQ(sheet.devicePicker()->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(bench.capture().isStarting());
    EXPECT_EQ(bench.camera->sessionsStarted, 0);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
}

// Without a camera the sheet says so where the picture would be; with one that has not
// delivered a picture yet, the preview is only black.
TEST(CameraConfigViewTest, WithoutACameraThePreviewSaysSoWhereThePictureWouldBe) {
    // Counts the pixels with a grey level above 60 of 255. Text leaves some of them and a black
    // picture none, so the message is detected without reading its words.
    const auto litPixels = [](const QImage& picture) {
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                lit += qGray(picture.pixel(x, y)) > 60 ? 1 : 0;
        return lit;
    };
    for (const bool hasCamera : {false, true}) {
        SCOPED_TRACE(hasCamera ? "a camera" : "no camera");
        SheetBench bench(
            hasCamera ? QList<CameraDevice>{{QStringLiteral("cam-0"), QStringLiteral("Built-in")}}
                      : QList<CameraDevice>{});
        CameraPreviewView preview(bench.capture(), bench.effect());
        preview.resize(380, CameraPreviewRenderer::previewHeight);
        EXPECT_EQ(preview.hasCamera(), hasCamera);
        // The middle of the picture, away from its outline.
        const QImage middle = preview.grab(preview.rect().adjusted(20, 20, -20, -20)).toImage();
        EXPECT_EQ(litPixels(middle) > 0, !hasCamera);
    }
}

TEST(CameraConfigViewTest, OpeningStartsTheStoredCameraAndPickingAnotherRestartsIt) {
    const CameraDevice first{QStringLiteral("cam-0"), QStringLiteral("Built-in")};
    const CameraDevice second{QStringLiteral("cam-1"), QStringLiteral("USB")};
    SheetBench bench({first, second});
    // Stored before the sheet is built, and deliberately the second device: a sheet that ignored
    // the stored id and took the first in the list would open cam-0 and fail.
    bench.defaults.store.setString(CameraCapture::selectedDeviceKey, second.id);
    CameraConfigView sheet(bench.effect(), bench.presets(), bench.capture(), bench.defaults.store);
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(sheet.devicePicker()->currentText(), QStringLiteral("USB"));
    EXPECT_EQ(bench.camera->openDevice, second);

    // The entry is found by text because "None" takes index 0 and shifts the devices by one.
    // Changing the index is enough to restart the camera, and the events are processed before the
    // backend is checked.
    sheet.devicePicker()->setCurrentIndex(
        sheet.devicePicker()->findText(QStringLiteral("Built-in")));
    QApplication::processEvents();
    EXPECT_EQ(bench.camera->openDevice, first);
    sheet.devicePicker()->setCurrentIndex(0); // "None": the camera keeps running
    QApplication::processEvents();
    EXPECT_TRUE(bench.capture().isRunning());
}

TEST(CameraConfigViewTest, PresetModeAndSlidersWriteTheEffect) {
    SheetBench bench;
    CameraConfigView sheet(bench.effect(), bench.presets(), bench.capture(), bench.defaults.store);
    sheet.show();
    QApplication::processEvents();
    QComboBox* presets = sheet.presetPicker();
    const int greenScreen = presets->findText(QStringLiteral("Green Screen"));
    // A missing name gives -1, and index 0 is not a preset from this list either, so both stop the
    // test here.
    ASSERT_GT(greenScreen, 0);
    presets->setCurrentIndex(greenScreen);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // emits it to stand in for that choice.
    Q_EMIT presets->activated(greenScreen);
    EXPECT_EQ(sheet.modePicker()->checkedId(), int(Mode::chromaKey));
    EXPECT_EQ(presets->currentText(), QStringLiteral("Green Screen"));
    const QList<QWidget*> rows = sheet.controlRows();
    // Three rows come from the chroma key mode and the fourth is the opacity, whose 0.9 from the
    // preset is shown as "90%".
    ASSERT_EQ(rows.size(), 4);
    const QStringList labels = {
        rows[0]->findChild<QLabel*>()->text(), rows[1]->findChild<QLabel*>()->text(),
        rows[2]->findChild<QLabel*>()->text(), rows[3]->findChild<QLabel*>()->text()};
    EXPECT_EQ(labels, QStringList({"Key Hue", "Range", "Tolerance", "Opacity"}));
    EXPECT_TRUE(rows[3]->findChildren<QLabel*>().last()->text() == QStringLiteral("90%"));

    // The slider counts in thousandths, so 250 becomes 0.25. The row labelled "Range" is bound to
    // param2, and moving it away from the preset's 0.5 also turns the preset picker back to
    // "Custom".
    rows[1]->findChild<QSlider*>()->setValue(250);
    EXPECT_FLOAT_EQ(bench.effect().param2(), 0.25f);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Custom"));

    // The buttons of the group use the mode's integer value as their id, so a mode finds its
    // button directly.
    sheet.modePicker()->button(int(Mode::raw))->click();
    EXPECT_FLOAT_EQ(bench.effect().mode(), 1.0f);
    EXPECT_EQ(sheet.controlRows().size(), 1) << "only the opacity";

    // The preset had switched mirroring on and the change to raw left it on, so one click turns it
    // off.
    sheet.mirrorSwitch()->click();
    EXPECT_FLOAT_EQ(bench.effect().flipHorizontal(), 0.0f);
}

TEST(CameraConfigViewTest, TheSaveAlertAddsATrimmedPreset) {
    SheetBench bench;
    CameraConfigView sheet(bench.effect(), bench.presets(), bench.capture(), bench.defaults.store);
    sheet.show();
    // The click returns while the alert is still open, so the alert must not block in a loop of
    // its own; otherwise the test could never fill it in.
    sheet.savePresetButton()->click();
    QInputDialog* alert = sheet.savePresetAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Save Camera Preset"));
    alert->setTextValue(QStringLiteral("  Mine "));
    alert->accept();
    ASSERT_EQ(bench.presets().userPresets().size(), 1);
    EXPECT_EQ(bench.presets().userPresets().front().name, QStringLiteral("Mine"));
}

TEST(CameraConfigViewTest, TheCameraRowsGearOpensTheSheet) {
    SheetBench bench;
    ManualClock clock;
    EffectRackView rack(*bench.effects, *bench.overlays, bench.defaults.store, clock);
    rack.show();
    EffectRow* cameraRow = nullptr;
    for (EffectCategorySection* section : rack.sections())
        for (const auto& [id, row] : section->rows()) {
            // Checked for every row of every section: the camera has a settings button and the
            // other rows have a null one.
            EXPECT_EQ(row->settingsButton() != nullptr, id == QStringLiteral("camera"))
                << id.toStdString();
            if (id == QStringLiteral("camera"))
                cameraRow = row;
        }
    ASSERT_TRUE(cameraRow);
    EXPECT_EQ(cameraRow->settingsButton()->property("symbolName").toString(),
              QStringLiteral("gearshape"));
    cameraRow->settingsButton()->click();
    // The sheet is a child of the rack, which is how it can be found here without an accessor. It
    // is closed before the rack goes out of scope.
    auto* sheet = rack.findChild<CameraConfigView*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->accept();
}
