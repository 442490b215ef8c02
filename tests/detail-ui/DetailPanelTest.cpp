/*
 * Checks how the detail panel arranges its cards and how the event log view presents its entries.
 * The panel follows a layout object: switching the log or the system monitor on or off rebuilds
 * the arrangement as a split, a single card or a placeholder. The log view follows its log in the
 * same way, and clearing it from the view empties the log itself.
 */
#include "detail-ui/DetailPanelView.h"
#include "detail-ui/EventLogRowDelegate.h"
#include "detail-ui/EventLogView.h"
#include "detail-ui/PanelLayout.h"
#include "detail-ui/PanelStateIndicator.h"
#include "output-ui/OutputTesting.h"
#include "support/WaitUntil.h"
#include "ui/CardBox.h"
#include "ui/StageStyle.h"

#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(DetailPanelTest, TheDetailPanelShowsTheCardsTheLayoutAsksFor) {
    OutputFixture output;
    PanelLayout layout(output.defaults);
    DetailPanelView panel(output.videoModel, *output.windowManager, output.effectManager, layout);
    panel.resize(700, 700);
    panel.show();
    // The split exists only while both cards are shown, so this pointer turns null as soon as one
    // is hidden and has to be fetched again afterwards.
    ASSERT_TRUE(panel.panelSplit());
    EXPECT_EQ(panel.panelSplit()->firstPane(), panel.logCard());
    EXPECT_EQ(panel.panelSplit()->ratio(), 0.55);
    EXPECT_EQ(panel.columnSplit()->ratio(), 0.65);
    EXPECT_FALSE(panel.placeholder());

    layout.setShowLog(false);
    EXPECT_FALSE(panel.panelSplit());
    // The card outlives its place in the split: it is hidden, not deleted, and can be put back
    // later.
    EXPECT_TRUE(panel.logCard()->isHidden());
    EXPECT_EQ(panel.panelsOpacity(), 0.0); // the new arrangement fades in
    ASSERT_EVENTUALLY_EQ(panel.panelsOpacity(), 1.0);
    EXPECT_TRUE(panel.systemCard()->isVisible());
    // The remaining card gets an indicator at its trailing edge to say that it fills the width; it
    // is gone again once both cards are back.
    auto* indicator = qobject_cast<PanelStateIndicator*>(panel.systemCard()->trailing());
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->text(), QStringLiteral("Full Width"));

    layout.setShowSystemMonitor(false);
    ASSERT_TRUE(panel.placeholder());
    EXPECT_TRUE(panel.placeholder()->isVisible());
    EXPECT_TRUE(panel.systemCard()->isHidden());

    // Dragging the divider stores the ratio; showing both again restores the split at it.
    layout.setShowLog(true);
    layout.setShowSystemMonitor(true);
    ASSERT_TRUE(panel.panelSplit());
    EXPECT_FALSE(panel.systemCard()->trailing());
    // Stands in for a real drag by sending the signal that the divider would send. The panel must
    // write the ratio to the stored defaults.
    Q_EMIT panel.panelSplit()->ratioChanged(0.7);
    EXPECT_EQ(output.defaults.doubleValue(PanelLayout::logMonitorSplitRatioKey), 0.7);
    layout.setShowLog(false);
    layout.setShowLog(true);
    // This is a newly built split, so 0.7 can come only from the stored ratio, not from the old
    // widget.
    EXPECT_EQ(panel.panelSplit()->ratio(), 0.7);
}

TEST(DetailPanelTest, TheEventLogListsTheNewestFirstAndClears) {
    EventLog log;
    EventLogView view(log);
    view.resize(400, 300);
    view.show();
    // With nothing to clear the button is disabled; the first entry enables it and clearing
    // disables it again.
    EXPECT_FALSE(view.clearButton()->isEnabled());

    log.appendLog(QStringLiteral("Loaded project"));
    log.appendLog(QStringLiteral("File missing"), true);
    ASSERT_EQ(view.list()->model()->rowCount(), 2);
    // Row 0 is the entry appended last, so rows run against the order of appending. The second
    // argument above marks that entry as an error.
    EXPECT_EQ(view.list()->model()->index(0, 0).data().toString(), QStringLiteral("File missing"));
    EXPECT_TRUE(view.clearButton()->isEnabled());

    // An error reads in red at regular weight, any other line in the primary colour, semibold.
    EXPECT_EQ(EventLogRowDelegate::messageLook(true).color, StageStyle::red);
    EXPECT_EQ(EventLogRowDelegate::messageLook(true).weight, QFont::Normal);
    EXPECT_EQ(EventLogRowDelegate::messageLook(false).color, StageStyle::primaryText);
    EXPECT_EQ(EventLogRowDelegate::messageLook(false).weight, QFont::DemiBold);

    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    // The log's own history is checked as well as the rows, since emptying just the view would
    // leave the entries behind.
    EXPECT_TRUE(log.logHistory().isEmpty());
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    EXPECT_FALSE(view.clearButton()->isEnabled());
}
