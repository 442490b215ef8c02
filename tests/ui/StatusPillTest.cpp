#include "ui/StageStyle.h"
#include "ui/StatusDot.h"
#include "ui/StatusPill.h"

#include <gtest/gtest.h>

// The pill's dot is the status dot at the pill's left inset: green while active, faint otherwise.
TEST(StatusPillTest, TheDotIsGreenOnlyWhileTheStatusIsActive) {
    StatusPill pill;
    pill.resize(pill.sizeHint());
    const QPoint dotCentre(10 + StatusDot::dotDiameter / 2, pill.height() / 2);

    pill.setStatus(QStringLiteral("Listening"), true);
    EXPECT_EQ(pill.grab().toImage().pixelColor(dotCentre).rgb(), StageStyle::green.rgb());

    pill.setStatus(QStringLiteral("Stopped"), false);
    EXPECT_NE(pill.grab().toImage().pixelColor(dotCentre).rgb(), StageStyle::green.rgb());
    EXPECT_EQ(pill.text(), QStringLiteral("Stopped"));
}
