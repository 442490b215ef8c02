/*
 * Pins the one-line description of where the output goes: the shared frame, a named screen, or a
 * numbered screen with its size, scale and refresh rate.
 */
#include "setlist-ui/OutputDescription.h"

#include <gtest/gtest.h>

TEST(OutputDescriptionTest, NamesTheFrameShareOrTheScreenTheOutputCovers) {
    using OutputDescription::ScreenInfo;
    // Unnamed screens are numbered from 1, so index 1 reads "Screen 2". The rate is rounded before
    // it is tested for 0: 59.94 shows as 60Hz, while 0.4 becomes 0 and is left out.
    const QList<ScreenInfo> screens{
        {{}, {1440, 900}, 2.0, 0},
        {{}, {1920, 1080}, 1.0, 59.94},
        {QStringLiteral("DELL U2720Q"), {3840, 2160}, 1.5, 60},
        {{}, {1280, 720}, 1.25, 0.4},
    };
    struct Case {
        const char* name;
        bool isFrameShareOnly;
        int index;
        const char* expected;
    };
    // With frame share only, the index is ignored: 7 lies past the four screens and does no harm.
    const QList<Case> cases{
        {"frame share only", true, 7, "Shared Only • 1920×1080"},
        {"no refresh rate", false, 0, "Screen 1 • 1440×900@2.0x"},
        {"a rate rounded", false, 1, "Screen 2 • 1920×1080@1.0x @60Hz"},
        {"a product name", false, 2, "DELL U2720Q"},
        {"a rate that rounds to 0", false, 3, "Screen 4 • 1280×720@1.25x"},
        // Go Live covers the main screen when the chosen one is not there.
        {"past the last screen", false, 4, "Screen 1 • 1440×900@2.0x"},
        {"no screen chosen", false, -1, "Screen 1 • 1440×900@2.0x"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OutputDescription::text(row.isFrameShareOnly, row.index, screens),
                  QString::fromUtf8(row.expected));
    }
    EXPECT_EQ(OutputDescription::text(false, 0, {}), QStringLiteral("No output display"));
}
