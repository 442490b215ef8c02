/*
 * Takes the latency sheet through its three steps and checks what it leaves in the playback
 * settings and the stage state. The step button or advance() leads from the instructions to
 * measuring to the result, and once more from there saves and accepts. The stage's measuring flag
 * and the sheet's stopwatch are on during the middle step alone. The slider counts in tens of
 * milliseconds, while the stored offset is in seconds.
 */
#include "output-ui/LatencyMeasurementView.h"
#include "platform/UserDefaults.h"
#include "playback/PlaybackSettings.h"
#include "playback/StageState.h"
#include "ui/StageCallout.h"

#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: each is built from those above it and destroyed before them,
// so the settings file's directory outlives everything that uses it. A sheet declared after the
// fixture goes first of all.
struct SheetFixture {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    PlaybackSettings settings{defaults};
    StageState stage{defaults, settings};
};

} // namespace

TEST(LatencyMeasurementViewTest, TheStepsFollowTheStepButton) {
    SheetFixture fixture;
    LatencyMeasurementView sheet(fixture.settings, fixture.stage);
    EXPECT_EQ(sheet.size(), LatencyMeasurementView::sheetSize);
    const std::tuple<MeasurementStep, const char*, const char*, const char*> steps[] = {
        {MeasurementStep::instructions, "Projector Latency Measurement", "Step 1/3",
         "Start Stopwatch"},
        {MeasurementStep::measuring, "Measuring...", "Step 2/3", "Stop & Enter Result"},
        {MeasurementStep::result, "Enter Measured Latency", "Step 3/3", "Save & Apply"},
    };
    for (const auto& [step, title, stepText, button] : steps) {
        EXPECT_EQ(sheet.step(), step);
        EXPECT_EQ(sheet.titleText(), QString::fromUtf8(title));
        EXPECT_EQ(sheet.stepText(), QString::fromUtf8(stepText));
        EXPECT_EQ(sheet.stepButton()->text(), QString::fromUtf8(button));
        EXPECT_EQ(fixture.stage.isLatencyMeasuring(), step == MeasurementStep::measuring);
        EXPECT_EQ(sheet.stopwatch().isRunning(), step == MeasurementStep::measuring);
        // No click on the last step: there the button saves and closes instead of leading on to
        // another step.
        if (step != MeasurementStep::result)
            sheet.stepButton()->click();
    }
}

TEST(LatencyMeasurementViewTest, SaveAndApplyStoresTheMeasuredOffset) {
    struct Case {
        int quickValue; // -1: leave the slider alone
        double storedSeconds;
    };
    for (const Case& c : {Case{-1, 0}, Case{150, 0.15}, Case{500, 0.5}}) {
        SheetFixture fixture;
        // An old offset that matches none of the cases: the untouched slider has to replace it
        // with 0, so saving without a choice is a real write and not a skipped one.
        fixture.settings.setVideoLatencyOffset(0.3);
        LatencyMeasurementView sheet(fixture.settings, fixture.stage);
        // Two steps on, from the instructions through measuring to the result, where the next
        // click saves.
        sheet.advance();
        sheet.advance();
        if (c.quickValue >= 0) {
            // A quick value is in milliseconds and is stored in seconds: 150 becomes 0.15.
            sheet.quickValueButton(c.quickValue)->click();
            EXPECT_EQ(sheet.valueText(), QStringLiteral("%1 ms").arg(c.quickValue));
            EXPECT_TRUE(sheet.explanationText().contains(
                QStringLiteral("seek to %1ms instead of 0ms").arg(c.quickValue)));
        }
        sheet.stepButton()->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(fixture.settings.videoLatencyOffset(), c.storedSeconds);
        // Reads the stored key as well, since the settings object alone would not prove that the
        // value reached the defaults.
        EXPECT_EQ(fixture.defaults.doubleValue(QStringLiteral("videoLatencyOffset")),
                  c.storedSeconds);
    }
}

TEST(LatencyMeasurementViewTest, TheSliderGivesOnlyMultiplesOfTen) {
    SheetFixture fixture;
    LatencyMeasurementView sheet(fixture.settings, fixture.stage);
    QSlider* slider = sheet.slider();
    // One slider position is 10 ms, so 37 means 370 ms and no value in between can be chosen. The
    // last position, 100, stays set for the text checked below.
    for (int position : {0, 1, 37, 100}) {
        slider->setValue(position);
        EXPECT_EQ(sheet.measuredLatencyMs(), position * 10);
    }
    EXPECT_EQ(slider->maximum() * 10, 1000);
    EXPECT_EQ(sheet.valueText(), QStringLiteral("1000 ms"));
}

TEST(LatencyMeasurementViewTest, TheCurrentOffsetNoteShowsOnlyAStoredOffset) {
    SheetFixture fixture;
    EXPECT_EQ(LatencyMeasurementView(fixture.settings, fixture.stage).currentOffsetCallout(),
              nullptr);
    const std::pair<double, const char*> cases[] = {{0.25, "250"}, {0.12, "120"}};
    for (const auto& [seconds, ms] : cases) {
        fixture.settings.setVideoLatencyOffset(seconds);
        // A new sheet for each offset, built after the offset is set, so the note is checked as a
        // sheet finds it on opening.
        LatencyMeasurementView sheet(fixture.settings, fixture.stage);
        ASSERT_TRUE(sheet.currentOffsetCallout());
        EXPECT_EQ(sheet.currentOffsetCallout()->text(),
                  QStringLiteral("Current offset: %1ms. Saving will replace it.").arg(ms));
    }
    // An offset that is not a number has to end in no note at all, rather than in one that quotes
    // it.
    fixture.settings.setVideoLatencyOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(LatencyMeasurementView(fixture.settings, fixture.stage).currentOffsetCallout(),
              nullptr);
}

TEST(LatencyMeasurementViewTest, EveryWayOutOfMeasuringStopsItAndSavesNothing) {
    enum class Exit { cancel, escape, close };
    for (Exit exit : {Exit::cancel, Exit::escape, Exit::close}) {
        SheetFixture fixture;
        // Not zero, so a save on the way out would show: the slider, which starts at 0, would
        // overwrite it.
        fixture.settings.setVideoLatencyOffset(0.2);
        LatencyMeasurementView sheet(fixture.settings, fixture.stage);
        sheet.show();
        // The sheet must really be on screen first, or the check that it is no longer visible
        // would pass without any exit.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.advance();
        ASSERT_TRUE(fixture.stage.isLatencyMeasuring());
        switch (exit) {
        case Exit::cancel:
            sheet.cancelButton()->click();
            break;
        case Exit::escape:
            // Qt matches a window's shortcuts only while that window is active, so the sheet is
            // activated before the key is sent.
            QApplication::setActiveWindow(&sheet);
            QTest::keyClick(&sheet, Qt::Key_Escape);
            break;
        case Exit::close:
            sheet.close();
            break;
        }
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_FALSE(fixture.stage.isLatencyMeasuring());
        EXPECT_FALSE(sheet.stopwatch().isRunning());
        EXPECT_EQ(fixture.settings.videoLatencyOffset(), 0.2);
    }
}

TEST(LatencyMeasurementViewTest, AnotherPresentationStartsAtStepOneWithZero) {
    SheetFixture fixture;
    {
        // This sheet saves 300 ms and is destroyed at the end of the block, so only the settings
        // and the stage could carry anything over to the next one.
        LatencyMeasurementView sheet(fixture.settings, fixture.stage);
        sheet.advance();
        sheet.advance();
        sheet.quickValueButton(300)->click();
        sheet.advance();
    }
    LatencyMeasurementView again(fixture.settings, fixture.stage);
    EXPECT_EQ(again.step(), MeasurementStep::instructions);
    // The slider starts at 0 even though 0.3 s is stored, and merely opening the sheet leaves that
    // stored offset alone.
    EXPECT_EQ(again.measuredLatencyMs(), 0);
    EXPECT_EQ(fixture.settings.videoLatencyOffset(), 0.3);
}
