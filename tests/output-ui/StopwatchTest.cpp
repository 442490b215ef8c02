/*
 * Tests a stopwatch on a clock that is moved by hand, so readings are exact, while the ticks that
 * refresh the text still arrive in real time and have to be waited for. The start time is shared
 * through a static getter, which lets an overlay created later give the same reading as the timer
 * that began the measurement.
 */
#include "output-ui/OutputStopwatchOverlay.h"
#include "output-ui/StopwatchTimer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(StopwatchTest, TheFormatCountsSecondsAndHundredthsWithoutMinutes) {
    // Hundredths are cut off, not rounded: 7.256 gives 25 and 59.999 stays at 59:99. Seconds run
    // on past 59, so 123.456 reads 123:45.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},      {7.256, "07:25"}, {65.4, "65:40"},  {123.456, "123:45"},
        {100.0, "100:00"}, {2.5, "02:50"},   {0.004, "00:00"}, {59.999, "59:99"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StopwatchTimer::format(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(StopwatchTest, StartTicksAtOnceAndCountsFromTheNewStart) {
    ManualClock clock;
    StopwatchTimer stopwatch(clock);
    EXPECT_EQ(stopwatch.formattedTime(), QStringLiteral("00:00"));
    EXPECT_FALSE(stopwatch.isRunning());

    clock.time = 50;
    stopwatch.start();
    EXPECT_TRUE(stopwatch.isRunning());
    EXPECT_EQ(StopwatchTimer::sharedStartTime(), 50);
    clock.time = 52.5;
    ASSERT_EVENTUALLY_EQ(stopwatch.formattedTime(), QStringLiteral("02:50"));

    stopwatch.stop();
    clock.time = 60;
    // Long enough for a tick that was still running to show 10:00, which is 60 minus 50.
    QTest::qWait(3 * StopwatchTicker::tickIntervalMs);
    EXPECT_EQ(stopwatch.formattedTime(), QStringLiteral("02:50")); // stop keeps the last value
    EXPECT_FALSE(stopwatch.isRunning());

    stopwatch.start(); // counts again from zero
    EXPECT_EQ(StopwatchTimer::sharedStartTime(), 60);
    ASSERT_EVENTUALLY_EQ(stopwatch.formattedTime(), QStringLiteral("00:00"));
}

TEST(StopwatchTest, TheOutputOverlayCountsFromTheSharedStartWhileShown) {
    ManualClock clock;
    StopwatchTimer sheet(clock);
    clock.time = 10;
    sheet.start();
    clock.time = 13.25;

    // Shown after the measurement began: the same time as the sheet's from its first tick.
    OutputStopwatchOverlay overlay(clock);
    overlay.startTimer();
    EXPECT_DOUBLE_EQ(overlay.elapsed(), 3.25);
    ASSERT_EVENTUALLY_EQ(sheet.formattedTime(), StopwatchTimer::format(overlay.elapsed()));
    EXPECT_TRUE(overlay.isTimerRunning());

    overlay.stopTimer();
    EXPECT_FALSE(overlay.isTimerRunning());
    clock.time = 20;
    QTest::qWait(3 * StopwatchTicker::tickIntervalMs);
    EXPECT_DOUBLE_EQ(overlay.elapsed(), 3.25); // no timer while removed
    overlay.startTimer();
    // Restarting the overlay keeps the shared start of 10, so at time 20 it reads 10, not 0.
    EXPECT_DOUBLE_EQ(overlay.elapsed(), 10);
}
