/*
 * Drives the audio panel through its own buttons, sliders and menu and compares the result with
 * the engine and effect manager it sits on. Most tests use a fake capture, which delivers chosen
 * samples or fails on request, while the last uses the PulseAudio capture with a server address
 * where nothing listens. Clicks pass from the panel to the engine, and changes made directly in
 * the engine or the effects must come back as rows and notes. Each test has a settings store of
 * its own, so it begins without mappings.
 */
#include "audio-reactive-ui/AudioReactivePanel.h"
#include "audio-reactive-ui/AudioMappingRow.h"
#include "audio-reactive-ui/AudioParameterChoice.h"
#include "audio-reactive-ui/AudioReactiveTexts.h"
#include "audio-reactive-ui/LevelMeter.h"
#include "audio/AudioReactiveEngine.h"
#include "platform/PulseAudioInputCapture.h"
#include "render/DistortionEffects.h"
#include "render/EffectManager.h"
#include "support/FakeAudioInputCapture.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(AudioReactiveTextsTest, StatusButtonAndValueTexts) {
    // While inactive the device and channel names are ignored, even when both are given.
    EXPECT_EQ(AudioReactiveTexts::statusLine(false, "Mixer", "1-2 (Stereo)"), "Inactive");
    EXPECT_EQ(AudioReactiveTexts::statusLine(true, "System Default", "Default"),
              QStringLiteral("System Default · Default"));
    EXPECT_EQ(AudioReactiveTexts::startStopTitle(false), "Start");
    EXPECT_EQ(AudioReactiveTexts::startStopTitle(true), "Stop");
    EXPECT_EQ(AudioReactiveTexts::percent(0.42f), "42%");
    // Percentages are not capped at 100, so 1.3 reads as 130%.
    EXPECT_EQ(AudioReactiveTexts::percent(1.3f), "130%");
    EXPECT_EQ(AudioReactiveTexts::sensitivity(1.0f), QStringLiteral("1.0×"));
}

// Members are built from top to bottom and destroyed in reverse. The engine needs the store and
// the capture, and the panel needs the engine and the effects, so this order keeps every object
// alive longer than its users.
class AudioReactivePanelTest : public ::testing::Test {
protected:
    QString firstChoiceName() const {
        return AudioParameterChoice::of(effects).first().displayName;
    }
    QList<QAction*> menuEntries() {
        // Emitting the signal by hand stands in for opening the menu, without a popup on screen.
        // Entries are read only after it, because which of them are enabled depends on the
        // mappings at that moment.
        Q_EMIT panel.addMappingMenu().aboutToShow();
        return panel.addMappingMenu().actions();
    }

    TemporaryDefaults defaults;
    EffectManager effects{defaults.store};
    FakeAudioInputCapture capture;
    AudioReactiveEngine engine{defaults.store, capture};
    AudioReactivePanel panel{engine, effects};
};

TEST_F(AudioReactivePanelTest, StartsAndStopsTheCaptureAndShowsItsLevels) {
    EXPECT_EQ(panel.statusText(), "Inactive");
    EXPECT_EQ(panel.startStopButton().text(), "Start");
    for (const LevelMeter* meter : panel.meters())
        EXPECT_EQ(meter->percentText(), "0%");

    QTest::mouseClick(&panel.startStopButton(), Qt::LeftButton);
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(panel.statusText(), QStringLiteral("System Default · Default"));
    EXPECT_EQ(panel.startStopButton().text(), "Stop");
    // Makes 4096 pairs of samples. The first of each pair alternates between 0.9 and -0.9 while
    // the second stays 0: index 0 gets 0.9, index 2 gets -0.9, index 4 gets 0.9 again.
    std::vector<float> loud(4096 * 2, 0.0f);
    for (std::size_t n = 0; n < loud.size(); n += 2)
        loud[n] = (n / 2) % 2 == 0 ? 0.9f : -0.9f;
    capture.deliver(loud);
    // The meter is polled because delivered samples need not show at once. Its index 3 is the one
    // this signal must drive to the full 100%.
    EXPECT_TRUE(
        waitUntil([&] { return panel.meters()[3]->percentText() == QStringLiteral("100%"); }));

    QTest::mouseClick(&panel.startStopButton(), Qt::LeftButton);
    EXPECT_FALSE(engine.isActive());
    // Read without waiting: stopping has to clear the meter at once rather than leave the last
    // level standing.
    EXPECT_EQ(panel.meters()[3]->percentText(), "0%");
}

TEST_F(AudioReactivePanelTest, MappingsAreAddedEditedInPlaceAndRemoved) {
    EXPECT_TRUE(panel.showsEmptyNote());
    const QList<QAction*> entries = menuEntries();
    // The menu offers one entry for each parameter choice, in the same order, so the first entry
    // and the first choice can be compared by position.
    ASSERT_EQ(entries.size(), AudioParameterChoice::of(effects).size());
    EXPECT_EQ(entries.first()->text(), firstChoiceName());
    EXPECT_TRUE(firstChoiceName().contains(QStringLiteral(" → ")));
    entries.first()->trigger();

    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_FALSE(panel.showsEmptyNote());
    AudioMappingRow* row = panel.rows().first();
    EXPECT_EQ(row->name(), firstChoiceName());
    EXPECT_FALSE(menuEntries().first()->isEnabled()); // mapped already
    // Only the mapped parameter is blocked. This check needs at least two choices, since with one
    // the first and last entries would be the same.
    EXPECT_TRUE(menuEntries().last()->isEnabled());

    // Edits are written at once and keep the row.
    row->bands().button(int(AudioBand::bass))->click();
    // The top slider step has to give the maximum sensitivity and step 0 a smoothing of 0, so both
    // sliders are tested at an end of their range.
    row->sensitivitySlider().setValue(AudioMappingRow::sliderSteps);
    row->smoothingSlider().setValue(0);
    // The mapping is read back from the engine after the edits, which shows that they reached the
    // stored list and not just the controls.
    const AudioMapping edited = engine.mappings().mappings().first();
    EXPECT_EQ(edited.band, AudioBand::bass);
    EXPECT_FLOAT_EQ(edited.sensitivity, AudioMapping::maximumSensitivity);
    EXPECT_FLOAT_EQ(edited.smoothing, 0);
    // Compares pointers, not contents. Rebuilding the rows on an edit would destroy a slider while
    // it is being dragged, and would leave this pointer dangling for the click below.
    EXPECT_EQ(panel.rows().first(), row);

    row->removeButton().click();
    EXPECT_TRUE(engine.mappings().mappings().isEmpty());
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_TRUE(panel.showsEmptyNote());
}

TEST_F(AudioReactivePanelTest, AMappingOfAParameterNoEffectOffersShowsItsID) {
    // Adding through the engine skips the menu, which offers only known parameters. The row must
    // appear without a click in the panel, with the ID in place of the missing display name.
    engine.mappings().addMapping(QStringLiteral("gone.amount"), AudioBand::mid);
    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_EQ(panel.rows().first()->name(), QStringLiteral("gone.amount"));
    // No effect belongs to this ID, so there is none that could be reported as off.
    EXPECT_FALSE(panel.rows().first()->showsEffectOff());
}

// A mapped effect that is switched off moves nothing on screen: its row says so while it is off.
TEST_F(AudioReactivePanelTest, AMappingRowSaysWhileItsEffectIsOff) {
    engine.mappings().addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    ASSERT_EQ(panel.rows().size(), 1);
    const AudioMappingRow& row = *panel.rows().first();
    // The notes below mean something only if the effect starts switched off, so this is checked
    // first.
    ASSERT_FALSE(effects.effect<ZoomEffect>().isOn());
    EXPECT_TRUE(row.showsEffectOff());
    // Nothing waits for events here: the row has to follow the switch within the call itself.
    effects.effect<ZoomEffect>().setIsOn(true);
    EXPECT_FALSE(row.showsEffectOff());
    effects.effect<ZoomEffect>().setIsOn(false);
    EXPECT_TRUE(row.showsEffectOff());
}

// A start that does not capture says why in the panel, until a start captures.
TEST_F(AudioReactivePanelTest, AFailedStartShowsItsReasonUnderTheHeader) {
    EXPECT_EQ(panel.failureText(), QString());
    // A text in this field makes the fake refuse to start, and the panel puts its own prefix
    // before that text.
    capture.failure = QStringLiteral("No sound server: Connection refused");
    QTest::mouseClick(&panel.startStopButton(), Qt::LeftButton);
    EXPECT_EQ(panel.statusText(), "Inactive");
    EXPECT_EQ(panel.failureText(),
              QStringLiteral("Could not start the audio input: No sound server: Connection "
                             "refused"));
    capture.failure.clear();
    // After the failure the engine is still inactive, so the same button tries to start again
    // instead of stopping. Success must also remove the old reason.
    QTest::mouseClick(&panel.startStopButton(), Qt::LeftButton);
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(panel.failureText(), QString());
}

// The panel over the real capture on a machine where no sound server answers: Start says why.
TEST(AudioReactivePanelSoundServerTest, WithoutASoundServerStartShowsWhyInThePanel) {
    QTemporaryDir folder;
    // The PulseAudio client library reads this variable when it looks for a server. It is set
    // before the capture exists and names a socket in a new, empty folder, so the connection fails
    // quickly and does not depend on the machine's sound setup.
    qputenv("PULSE_SERVER", "unix:" + folder.filePath(QStringLiteral("no-server")).toUtf8());
    TemporaryDefaults defaults;
    EffectManager effects{defaults.store};
    PulseAudioInputCapture capture;
    AudioReactiveEngine engine{defaults.store, capture};
    AudioReactivePanel panel{engine, effects};
    QTest::mouseClick(&panel.startStopButton(), Qt::LeftButton);
    EXPECT_EQ(panel.statusText(), "Inactive");
    // Only the fixed beginning is compared, because the rest is the error text of the sound
    // library and may vary.
    EXPECT_TRUE(panel.failureText().startsWith(
        QStringLiteral("Could not start the audio input: No sound server: ")))
        << panel.failureText().toStdString();
}
