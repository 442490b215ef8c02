/*
 * Checks the rules for the toolbar's look as plain functions, without building a widget. Each test
 * holds a table of input states with the expected titles, symbols, tool tips and colours, and runs
 * all its rows through one loop. A deliberate change of a text or colour therefore has to be made
 * in the table too.
 */
#include "toolbar-ui/DashboardButtonLook.h"
#include "toolbar-ui/ToolbarState.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

TEST(ToolbarRulesTest, TheToolbarFollowsTheOutputState) {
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
    // Each row gives the three flags and then the look they must produce. The second row also
    // shows that the test pattern's colour follows its own flag: it is green while the output is
    // off, though the tool tip still asks to go live.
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
        // Names the failing row by its flags, since all rows share the checks below; the
        // sharing-only row appears as truetruefalse.
        SCOPED_TRACE(testing::Message() << c.isLive << c.isSyphonOnly << c.showTestPattern);
        const auto state = ToolbarState::from(c.isLive, c.isSyphonOnly, c.showTestPattern);
        EXPECT_EQ(state.outputTitle, QLatin1String(c.outputTitle));
        EXPECT_EQ(state.outputSymbol, QLatin1String(c.outputSymbol));
        EXPECT_EQ(state.outputTint, c.outputTint);
        // Enabled state and opacity have no column in the table because they depend on isLive
        // alone.
        EXPECT_EQ(state.areOutputControlsEnabled, c.isLive);
        EXPECT_EQ(state.outputControlOpacity, c.isLive ? 1.0 : 0.55);
        EXPECT_EQ(state.testPatternToolTip, QLatin1String(c.testPatternToolTip));
        EXPECT_EQ(state.testPatternColor, c.testPatternColor);
        // Compared with a tolerance because QColor stores its channels as integers, so 0.18 does
        // not come back exactly. The fill follows the pattern flag, live or not.
        EXPECT_NEAR(state.testPatternFill.alphaF(), c.showTestPattern ? 0.18 : 0.0, 0.001);
        EXPECT_EQ(state.blackoutSymbol, QLatin1String(c.blackoutSymbol));
        EXPECT_EQ(state.blackoutToolTip, QLatin1String(c.blackoutToolTip));
        EXPECT_EQ(state.blackoutTint, c.blackoutTint);
    }
}

TEST(ToolbarRulesTest, TheDashboardButtonTellsAFailureFromListening) {
    const QString title = QStringLiteral("Health Dashboard & QR Code");
    struct Case {
        ListenerState state;
        QColor tint;
        QString toolTip;
    };
    // Stopped and listening share one tool tip and differ only in tint; a failure changes both,
    // adding its reason on a second line.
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
