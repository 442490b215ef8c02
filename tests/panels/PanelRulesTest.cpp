/*
 * Compares the texts, symbols, colours and chips that the panels show with tables of expected
 * values, then checks the stored layout. The first four tests feed rows of inputs to a function
 * and compare what it returns, so a new case is a new row. The overlay's shortened title and its
 * height are checked by relation, not by exact size, which keeps the test from depending on one
 * font. The layout test builds two PanelLayout objects over one store, one after the other, to
 * tell what is stored from what lives only in the object.
 */
#include "panels/DashboardButtonLook.h"
#include "panels/PanelLayout.h"
#include "panels/PlaybackOverlay.h"
#include "panels/StatusChips.h"
#include "panels/ToolbarState.h"
#include "support/TemporaryDefaults.h"
#include "ui/StageStyle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

TEST(PanelRulesTest, TheToolbarFollowsTheOutputState) {
    // A row holds the three input flags and the look they must give. The enabled flag, the opacity
    // and the fill have no column, because the loop works them out from the inputs.
    struct Case {
        bool isLive, isSyphonOnly, showTestPattern;
        const char* outputTitle;
        const char* outputSymbol;
        QColor outputTint;
        const char* testPatternToolTip;
        QColor testPatternColor;
        const char* blackoutSymbol;
        const char* blackoutToolTip;
        QColor blackoutTint;
    };
    // The second row separates two rules that are easy to mix up: the test pattern's colour
    // follows showTestPattern alone and is green even off air, while its tooltip follows isLive
    // first and names Show or Hide only when live.
    const Case cases[] = {
        {false, false, false, "Go Live", "play.display", StageStyle::accent,
         "Test Pattern (Go Live to enable)", StageStyle::white55, "eye.slash",
         "Blackout (Go Live to enable)", StageStyle::white35},
        // The sharing-only flag counts only while live.
        {false, true, true, "Go Live", "play.display", StageStyle::accent,
         "Test Pattern (Go Live to enable)", StageStyle::green, "eye.slash",
         "Blackout (Go Live to enable)", StageStyle::white35},
        {true, false, false, "Stop Output", "stop.circle.fill", StageStyle::red,
         "Show Test Pattern (T)", StageStyle::white55, "eye.slash.fill", "Panic / Blackout (Esc)",
         StageStyle::red},
        {true, false, true, "Stop Output", "stop.circle.fill", StageStyle::red,
         "Hide Test Pattern (T)", StageStyle::green, "eye.slash.fill", "Panic / Blackout (Esc)",
         StageStyle::red},
        {true, true, false, "Stop Sharing", "stop.circle.fill", StageStyle::red,
         "Show Test Pattern (T)", StageStyle::white55, "eye.slash.fill", "Panic / Blackout (Esc)",
         StageStyle::red},
    };
    for (const Case& c : cases) {
        // testing::Message writes a bool as true or false, so a failure in the fourth row is
        // traced as truefalsetrue.
        SCOPED_TRACE(testing::Message() << c.isLive << c.isSyphonOnly << c.showTestPattern);
        const auto state = ToolbarState::from(c.isLive, c.isSyphonOnly, c.showTestPattern);
        EXPECT_EQ(state.outputTitle, QLatin1String(c.outputTitle));
        EXPECT_EQ(state.outputSymbol, QLatin1String(c.outputSymbol));
        EXPECT_EQ(state.outputTint, c.outputTint);
        EXPECT_EQ(state.areOutputControlsEnabled, c.isLive);
        // Off air the controls stay visible but dimmed, in step with the enabled flag checked
        // above.
        EXPECT_EQ(state.outputControlOpacity, c.isLive ? 1.0 : 0.55);
        EXPECT_EQ(state.testPatternToolTip, QLatin1String(c.testPatternToolTip));
        EXPECT_EQ(state.testPatternColor, c.testPatternColor);
        // QColor keeps alpha as a 16-bit integer, so 0.18 comes back as about 0.179995 and needs a
        // tolerance. With the pattern off the fill is fully transparent.
        EXPECT_NEAR(state.testPatternFill.alphaF(), c.showTestPattern ? 0.18 : 0.0, 0.001);
        EXPECT_EQ(state.blackoutSymbol, QLatin1String(c.blackoutSymbol));
        EXPECT_EQ(state.blackoutToolTip, QLatin1String(c.blackoutToolTip));
        EXPECT_EQ(state.blackoutTint, c.blackoutTint);
    }
}

TEST(PanelRulesTest, TheDashboardButtonTellsAFailureFromListening) {
    const QString title = QStringLiteral("Health Dashboard & QR Code");
    struct Case {
        ListenerState state;
        QColor tint;
        QString toolTip;
    };
    // Stopped and listening share the plain title, so only the tint tells them apart. An error
    // keeps the title and adds its message on a second line.
    const Case cases[] = {
        {ListenerState::stopped(), StageStyle::white55, title},
        {ListenerState::listening(8080), StageStyle::green, title},
        {ListenerState::error(QStringLiteral("Port 8080 in use")), StageStyle::orange,
         title + QStringLiteral("\nError: Port 8080 in use")},
    };
    for (const Case& c : cases) {
        const auto look = DashboardButtonLook::from(c.state);
        EXPECT_EQ(look.tint, c.tint) << c.toolTip.toStdString();
        EXPECT_EQ(look.toolTip, c.toolTip);
    }
}

TEST(PanelRulesTest, TheStatusChipsKeepTheirOrderAndTexts) {
    using StatusChips::Chip;
    const Chip muted{QStringLiteral("speaker.slash.fill"), QStringLiteral("Muted"),
                     StageStyle::orange};
    const Chip sharingIdle{QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Share"),
                           StageStyle::white35};
    // The three sharing chips have the same symbol and text, so the colour alone says whether
    // sharing is idle, watched or failed.
    const Chip sharingWatched{sharingIdle.symbol, sharingIdle.text, StageStyle::green};
    const Chip sharingFailed{sharingIdle.symbol, sharingIdle.text, StageStyle::red};
    const Chip stop36{QStringLiteral("stop.fill"), QStringLiteral("Stop: 36"), StageStyle::white55};
    const Chip stop0{QStringLiteral("stop.fill"), QStringLiteral("Stop: 0"), StageStyle::white55};
    const Chip delay120{QStringLiteral("clock.badge"), QStringLiteral("Delay: 120ms"),
                        StageStyle::orange};
    const Chip delay0{QStringLiteral("clock.badge"), QStringLiteral("Delay: 0ms"),
                      StageStyle::orange};
    struct Case {
        // Rows fill this by position: muted, sharing, clients present, the note that stops, the
        // delay in seconds and a failed share. The last may be left out.
        StatusChips::Inputs inputs;
        std::vector<Chip> expected;
    };
    // The second row fixes the order mute, share, stop, delay, and its 0.12 s reads as 120ms. The
    // row with -0.1 also shows that a negative delay gets no chip, unlike the tiny positive one
    // above it.
    const Case cases[] = {
        {{}, {}},
        {{true, true, false, 36, 0.12}, {muted, sharingIdle, stop36, delay120}},
        {{false, true, true, std::nullopt, 0}, {sharingWatched}},
        // Note 0 is a note; a delay under a millisecond still shows, as 0.
        {{false, false, false, 0, 0.0004}, {stop0, delay0}},
        // Clients count only while sharing is on.
        {{false, false, true, std::nullopt, -0.1}, {}},
        // A share that could not be made shows as failed while sharing is on.
        {{false, true, false, std::nullopt, 0, true}, {sharingFailed}},
        {{false, false, false, std::nullopt, 0, true}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusChips::chips(c.inputs), c.expected);
    // Milliseconds are cut, not rounded: 0.9999 s is 999.9 ms and reads 999ms.
    EXPECT_EQ(StatusChips::delayText(0.9999), QStringLiteral("Delay: 999ms"));
    // Infinity has no whole number of milliseconds, and converting it to an integer is undefined
    // in C++, so a dash takes the number's place.
    EXPECT_EQ(StatusChips::delayText(std::numeric_limits<double>::infinity()),
              QStringLiteral("Delay: –"));
}

TEST(PanelRulesTest, TheOverlayTagsWhereThePictureGoes) {
    struct Case {
        bool isLive, isSyphonOnly;
        const char* word;
        QColor color;
    };
    // The sharing flag chooses between LIVE and SHARED only once the output is live; both rows
    // that are not live read PREVIEW in the same colour.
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
    // The fraction of 65.9 s is dropped, giving 01:05. The length of 3661 s reads 61:01, because
    // minutes run on past 59 instead of turning into hours.
    EXPECT_EQ(PlaybackOverlay::timeText(65.9, 3600 + 61), QStringLiteral("01:05 / 61:01"));
    // Without a known length the slash goes too, not just the second time.
    EXPECT_EQ(PlaybackOverlay::timeText(65.9, std::nullopt), QStringLiteral("01:05"));
}

TEST(PanelRulesTest, TheOverlayShortensALongTitleInTheMiddle) {
    const QString title = QStringLiteral("An opening song with a very long name that never ends");
    // The title has 53 characters and is still shortened, so the limit of 120 is a drawn width and
    // not a character count.
    const QString shown = PlaybackOverlay::shownTitle(title, 120);
    EXPECT_LT(shown.size(), title.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("An")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ends")));
    // U+2026 is the single ellipsis character; three full stops would not match.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // An empty title leaves only the time line: the card is lower, never higher.
    const double withTitle = PlaybackOverlay::height({title, QStringLiteral("00:01 / 00:02")});
    const double withoutTitle = PlaybackOverlay::height({{}, QStringLiteral("00:01 / 00:02")});
    EXPECT_LT(withoutTitle, withTitle);
    EXPECT_GT(withoutTitle, 0);
}

TEST(PanelRulesTest, TheLayoutIsStoredAndResets) {
    // Declared outside the inner scope so that the store outlives the first layout and can hand
    // its values to the second.
    TemporaryDefaults defaults;
    {
        // Nothing has been stored yet, so the values read here are the defaults, the same ones
        // that resetLayout must bring back at the end.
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
    // This object has seen none of the setters, so what it reports can only have come from the
    // store.
    PanelLayout layout(defaults.store);
    EXPECT_FALSE(layout.showLog());
    EXPECT_FALSE(layout.showSystemMonitor());
    EXPECT_EQ(layout.logMonitorSplitRatio(), 0.9);
    EXPECT_EQ(layout.previewHeightRatio(), 0.3);
    // The sidebar's visibility lasts as long as the window.
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);
    // Two toggles must cancel out, which shows that toggling goes back to all and not to some
    // third state.
    layout.toggleSidebar();
    layout.toggleSidebar();
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);

    // Hides the sidebar once more, so that the reset has something to bring back.
    layout.toggleSidebar();
    // Attached after the earlier changes, the spy counts only what the reset sends: one signal for
    // the ratio going from 0.3 to 0.65.
    QSignalSpy previewSpy(&layout, &PanelLayout::previewHeightRatioChanged);
    layout.resetLayout();
    EXPECT_EQ(previewSpy.count(), 1);
    EXPECT_EQ(layout.columnVisibility(), PanelLayout::ColumnVisibility::all);
    EXPECT_TRUE(layout.showLog());
    EXPECT_TRUE(layout.showSystemMonitor());
    // Reads the store itself, past the layout's getters. If the reset changed only the object, the
    // next layout would load the old 0.9 and 0.3 again.
    EXPECT_EQ(defaults.store.boolValue(PanelLayout::showLogKey), true);
    EXPECT_EQ(defaults.store.boolValue(PanelLayout::showSystemMonitorKey), true);
    EXPECT_EQ(defaults.store.doubleValue(PanelLayout::logMonitorSplitRatioKey), 0.55);
    EXPECT_EQ(defaults.store.doubleValue(PanelLayout::previewHeightRatioKey), 0.65);
}
