/*
 * Checks the list of chips built from plain input values: muted, sharing, stop note and delay come
 * in that order, and an input with nothing to report adds no chip.
 */
#include "status-ui/StatusChips.h"
#include "ui/StageStyle.h"

#include <gtest/gtest.h>

#include <limits>

TEST(StatusChipsTest, TheStatusChipsKeepTheirOrderAndTexts) {
    using StatusChips::Chip;
    const Chip muted{QStringLiteral("speaker.slash.fill"), QStringLiteral("Muted"),
                     StageStyle::orange};
    const Chip sharingIdle{QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Share"),
                           StageStyle::white35};
    // The three sharing chips differ in colour alone: white while nobody is connected, green with
    // clients, red after a failure.
    const Chip sharingWatched{sharingIdle.symbol, sharingIdle.text, StageStyle::green};
    const Chip sharingFailed{sharingIdle.symbol, sharingIdle.text, StageStyle::red};
    const Chip stop36{QStringLiteral("stop.fill"), QStringLiteral("Stop: 36"), StageStyle::white55};
    const Chip stop0{QStringLiteral("stop.fill"), QStringLiteral("Stop: 0"), StageStyle::white55};
    const Chip delay120{QStringLiteral("clock.badge"), QStringLiteral("Delay: 120ms"),
                        StageStyle::orange};
    const Chip delay0{QStringLiteral("clock.badge"), QStringLiteral("Delay: 0ms"),
                      StageStyle::orange};
    struct Case {
        StatusChips::Inputs inputs;
        std::vector<Chip> expected;
    };
    // The inputs are, in order: muted, sharing on, has clients, stop note, delay in seconds and
    // share failed. A delay of 0.12 reads as 120ms, while zero or a negative delay gives no chip.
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
    // Milliseconds are cut off, not rounded: 0.9999 s is 999.9 ms and shows as 999. Infinity has
    // no whole number to show, so a dash stands in.
    EXPECT_EQ(StatusChips::delayText(0.9999), QStringLiteral("Delay: 999ms"));
    EXPECT_EQ(StatusChips::delayText(std::numeric_limits<double>::infinity()),
              QStringLiteral("Delay: –"));
}
