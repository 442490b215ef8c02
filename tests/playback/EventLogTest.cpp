/*
 * Checks that the log shortens an overlong message in its middle, never splits a character, and
 * leaves a short one unchanged.
 */
#include "playback/EventLog.h"

#include <gtest/gtest.h>

namespace {

TEST(EventLogHostileInput, AHugeNameIsShortenedInTheMiddleKeepingItsStartAndEnd) {
    EventLog log;
    const QString name = "Opening" + QString(10'000'000, 'x') + "Finale.mp4";
    log.appendLog("Play: " + name);
    const QString kept = log.logHistory().first().message;
    // The ellipsis counts towards the limit: 10,000,023 units come down to exactly longestMessage.
    EXPECT_EQ(kept.size(), EventLog::longestMessage);
    EXPECT_TRUE(kept.startsWith("Play: Openingxxx"));
    EXPECT_TRUE(kept.endsWith("xxxFinale.mp4"));
    EXPECT_EQ(kept.count(QChar(0x2026)), 1);

    // Characters of two UTF-16 units are never cut in half.
    for (const QString& text :
         {QString::fromUtf8("😀").repeated(400), "a" + QString::fromUtf8("😀").repeated(400)}) {
        // The leading "a" shifts each pair by one unit, so a cut that falls between pairs in one
        // text would split a pair in the other.
        log.appendLog(text);
        const QString shortened = log.logHistory().first().message;
        EXPECT_LE(shortened.size(), EventLog::longestMessage);
        EXPECT_TRUE(QStringView(shortened).isValidUtf16());
    }
    log.appendLog("short line");
    EXPECT_EQ(log.logHistory().first().message, "short line");
}

} // namespace
