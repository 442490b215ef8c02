/*
 * Checks the rules behind the detail area without building its widgets: the tag, time and title
 * texts of the playback overlay, and the stored panel layout. The overlay functions are called
 * directly with plain values. The layout test writes through one object and reads through a second
 * one on the same store, which separates what is kept from what lasts as long as the object.
 */
#include "detail-ui/PanelLayout.h"
#include "detail-ui/PlaybackOverlay.h"
#include "support/TemporaryDefaults.h"
#include "ui/StageStyle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(DetailRulesTest, TheOverlayTagsWhereThePictureGoes) {
    struct Case {
        bool isLive, isSyphonOnly;
        const char* word;
        QColor color;
    };
    // The second flag matters only while live: without output both values give the same preview
    // tag.
    const Case cases[] = {
        {false, false, "PREVIEW", StageStyle::white35},
        {false, true, "PREVIEW", StageStyle::white35},
        {true, false, "LIVE", StageStyle::red},
        {true, true, "SHARED", StageStyle::accent},
    };
    for (const Case& c : cases) {
        const auto tag = PlaybackOverlay::tag(c.isLive, c.isSyphonOnly);
        EXPECT_EQ(tag.word, QLatin1String(c.word));
        EXPECT_EQ(tag.color, c.color);
    }
    // Seconds are cut off, not rounded, so 65.9 reads 01:05. Minutes run on past an hour: 3661 s
    // is 61:01, with no hours field.
    EXPECT_EQ(PlaybackOverlay::timeText(65.9, 3600 + 61), QStringLiteral("01:05 / 61:01"));
    // Without a length the separator goes as well, leaving just the elapsed time.
    EXPECT_EQ(PlaybackOverlay::timeText(65.9, std::nullopt), QStringLiteral("01:05"));
}

TEST(DetailRulesTest, TheOverlayShortensALongTitleInTheMiddle) {
    const QString title = QStringLiteral("An opening song with a very long name that never ends");
    // The limit of 120 is too narrow for the title. Both ends survive, and the single character
    // U+2026, not three dots, marks the gap.
    const QString shown = PlaybackOverlay::shownTitle(title, 120);
    EXPECT_LT(shown.size(), title.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("An")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ends")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // An empty title leaves only the time line: the card is lower, never higher.
    const double withTitle = PlaybackOverlay::height({title, QStringLiteral("00:01 / 00:02")});
    const double withoutTitle = PlaybackOverlay::height({{}, QStringLiteral("00:01 / 00:02")});
    EXPECT_LT(withoutTitle, withTitle);
    EXPECT_GT(withoutTitle, 0);
}

TEST(DetailRulesTest, TheLayoutIsStoredAndResets) {
    TemporaryDefaults defaults;
    {
        PanelLayout layout(defaults.store);
        EXPECT_TRUE(layout.showLog());
        EXPECT_TRUE(layout.showSystemMonitor());
        EXPECT_EQ(layout.logMonitorSplitRatio(), 0.55);
        EXPECT_EQ(layout.previewHeightRatio(), 0.65);
        layout.setShowLog(false);
        layout.setShowSystemMonitor(false);
        layout.setLogMonitorSplitRatio(0.9); // stored as given, out of the divider's range
        layout.setPreviewHeightRatio(0.3);
        layout.toggleSidebar();
        EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::detailOnly);
    }
    PanelLayout layout(defaults.store);
    EXPECT_FALSE(layout.showLog());
    EXPECT_FALSE(layout.showSystemMonitor());
    EXPECT_EQ(layout.logMonitorSplitRatio(), 0.9);
    EXPECT_EQ(layout.previewHeightRatio(), 0.3);
    // The sidebar's visibility lasts as long as the window.
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);
    // Two toggles lead back to the start, so toggling alternates between two states.
    layout.toggleSidebar();
    layout.toggleSidebar();
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);

    // Leaves the sidebar hidden so that the reset has something to undo there; the ratios and
    // cards still hold their changed values.
    layout.toggleSidebar();
    QSignalSpy previewSpy(&layout, &PanelLayout::previewHeightRatioChanged);
    layout.resetLayout();
    // Going from 0.3 to 0.65 must be announced once, so that listeners follow a reset without
    // asking again.
    EXPECT_EQ(previewSpy.count(), 1);
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);
    EXPECT_TRUE(layout.showLog());
    EXPECT_TRUE(layout.showSystemMonitor());
    // The reset has to reach the store too; otherwise the next layout built on it would bring the
    // old values back.
    EXPECT_EQ(defaults.store.boolValue(PanelLayout::showLogKey), true);
    EXPECT_EQ(defaults.store.boolValue(PanelLayout::showSystemMonitorKey), true);
    EXPECT_EQ(defaults.store.doubleValue(PanelLayout::logMonitorSplitRatioKey), 0.55);
    EXPECT_EQ(defaults.store.doubleValue(PanelLayout::previewHeightRatioKey), 0.65);
}
