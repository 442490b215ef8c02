/*
 * Shows a real status panel over an output fixture, changes the output, settings or stage behind
 * it, and checks that the panel follows. The tests read the state label and dot, the chip line,
 * the subtitle and the reset button. The panel is created before the changes, so the tests cover
 * its updates as well as its first state. Most expectations are checked right after a change; the
 * pulse and the eased opacity need the event loop to run.
 */
#include "status-ui/StatusPanel.h"
#include "output-ui/OutputTesting.h"
#include "support/PipeWireDaemon.h"
#include "support/WaitUntil.h"
#include "ui/StageStyle.h"
#include "ui/StatusDot.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(StatusPanelTest, TheStatusLineFollowsTheOutputAndPulsesOnlyWhileLive) {
    // Declared before the output, so the daemon outlives everything that may be connected to it.
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    OutputFixture output;
    StatusPanel panel(output.videoModel, *output.windowManager, output.syphonManager);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.stateLabel(), QStringLiteral("OFF"));
    EXPECT_EQ(panel.dot()->color(), StageStyle::white35);
    EXPECT_FALSE(panel.dot()->isPulsing());

    output.toggle();
    ASSERT_TRUE(output.windowManager->isOutputVisible());
    EXPECT_EQ(panel.stateLabel(), QStringLiteral("LIVE"));
    EXPECT_EQ(panel.dot()->color(), StageStyle::red);
    EXPECT_TRUE(panel.dot()->isPulsing());

    // Switching the output off stops the pulse at once.
    output.toggle();
    EXPECT_EQ(panel.stateLabel(), QStringLiteral("OFF"));
    EXPECT_FALSE(panel.dot()->isPulsing());

    // With one display and sharing on, the output feeds the frame share alone.
    output.syphonManager.setIsEnabled(true);
    output.toggle();
    ASSERT_TRUE(output.windowManager->isSyphonOnly());
    EXPECT_EQ(panel.stateLabel(), QStringLiteral("SHARED"));
    EXPECT_EQ(panel.dot()->color(), StageStyle::accent);
    EXPECT_TRUE(panel.dot()->isPulsing());
}

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints as usual while it is
        // counted.
        return false;
    }
    int count = 0;
};

} // namespace

// The pulse lasts the whole show: it repaints the dot alone, at its own low rate, with the ring
// growing over each pulse.
TEST(StatusPanelTest, ThePulseRepaintsOnlyTheDotAtALowRate) {
    OutputFixture output;
    StatusPanel panel(output.videoModel, *output.windowManager, output.syphonManager);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    output.toggle();
    ASSERT_TRUE(panel.dot()->isPulsing());
    // One label stands for the rest of the panel: a repaint of the whole panel would reach it too.
    auto* label = panel.findChildren<QLabel*>().constFirst();
    // The condition is never met, so this just runs the event loop for 100 ms. Paints caused by
    // showing the panel and switching the output on are then over before the counters start.
    waitUntil([] { return false; }, 100);
    PaintCounter dotPaints(*panel.dot()), labelPaints(*label);
    std::vector<double> phases;
    const double seconds = 1.5; // more than one pulse
    // Also runs for its full time, noting the pulse's phase at each check of the condition.
    waitUntil(
        [&] {
            phases.push_back(panel.dot()->pulsePhase());
            return false;
        },
        int(seconds * 1000));
    EXPECT_GE(dotPaints.count, 1);
    // The dot may repaint at most its frame rate times 1.5 seconds, with two paints to spare for
    // timing at either end.
    EXPECT_LE(dotPaints.count, int(seconds * StatusDot::pulseFramesPerSecond) + 2);
    EXPECT_EQ(labelPaints.count, 0) << "the rest of the panel is not painted again";
    // Phases on both sides of one half show that the pulse runs through its range and does not
    // stand still.
    EXPECT_LT(*std::min_element(phases.begin(), phases.end()), 0.5);
    EXPECT_GT(*std::max_element(phases.begin(), phases.end()), 0.5);
}

TEST(StatusPanelTest, TheChipLineAndTheSubtitleShowOnlyWhenTheyHaveSomethingToSay) {
    OutputFixture output;
    StatusPanel panel(output.videoModel, *output.windowManager, output.syphonManager);
    panel.show();
    // isHidden tells whether the widget itself was hidden, whatever its window's state, so this
    // test need not wait for the panel to be exposed.
    EXPECT_TRUE(panel.chipLine()->isHidden());
    EXPECT_TRUE(panel.subtitle()->isHidden());

    // Set in the reverse of the order expected below, since a chip's place does not depend on when
    // its value changed. Sharing is left off, so no chip for it appears between Muted and Stop.
    output.videoModel.settings().setVideoLatencyOffset(0.12);
    output.videoModel.settings().setGlobalStopNote(36);
    output.videoModel.audio().setIsMuted(true);
    EXPECT_FALSE(panel.chipLine()->isHidden());
    EXPECT_EQ(panel.chipTexts(), (QStringList{QStringLiteral("Muted"), QStringLiteral("Stop: 36"),
                                              QStringLiteral("Delay: 120ms")}));

    panel.setSubtitle(QStringLiteral("Screen 1 • 1920×1080@1.0x"));
    EXPECT_FALSE(panel.subtitle()->isHidden());
    panel.setSubtitle(QString());
    EXPECT_TRUE(panel.subtitle()->isHidden());
}

TEST(StatusPanelTest, TheResetButtonWaitsForTheFirstPlayAndResetsIt) {
    OutputFixture output;
    StageState& stage = output.videoModel.stage();
    PlaybackSettings& settings = output.videoModel.settings();
    // With this setting off the button is hidden altogether; with it on, the button shows but
    // stays dimmed and disabled until something has played.
    settings.setShowFallbackAfterFirstPlay(false);
    StatusPanel panel(output.videoModel, *output.windowManager, output.syphonManager);
    panel.show();
    EXPECT_TRUE(panel.resetButton()->isHidden());

    settings.setShowFallbackAfterFirstPlay(true);
    EXPECT_FALSE(panel.resetButton()->isHidden());
    EXPECT_FALSE(panel.resetButton()->isEnabled());
    EXPECT_EQ(panel.resetButtonOpacity(), 0.3);
    EXPECT_EQ(panel.resetButton()->toolTip(),
              QStringLiteral("Reset played state (Screen goes black)"));

    stage.setHasPlayedAtLeastOnce(true);
    EXPECT_TRUE(panel.resetButton()->isEnabled());
    ASSERT_EVENTUALLY_EQ(panel.resetButtonOpacity(), 1.0); // eased there
    // The click must come after the stage has played, because a disabled button ignores the mouse.
    // It clears the played state, and that disables the button again.
    QTest::mouseClick(panel.resetButton(), Qt::LeftButton);
    EXPECT_FALSE(stage.hasPlayedAtLeastOnce());
    EXPECT_FALSE(panel.resetButton()->isEnabled());
}
