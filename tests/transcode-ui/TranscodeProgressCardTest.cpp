/*
 * Checks the card's texts as plain functions, then the card itself over a real transcoder that
 * encodes generated clips. The card test follows one queue from start to end: jobs are added, the
 * card appears, its progress moves, and cancelling hides it again. Its waits run the event loop,
 * through which the card gets to follow the transcoder.
 */
#include "transcode-ui/TranscodeProgressCard.h"

#include "services/VideoTranscoder.h"
#include "support/ClipMaker.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "transcode-ui/TranscodeCardTexts.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(TranscodeCardTextsTest, NameCountAndPercentage) {
    EXPECT_EQ(TranscodeCardTexts::title(QStringLiteral("Night Drive.mov")),
              QStringLiteral("Optimizing: Night Drive.mov"));
    EXPECT_EQ(TranscodeCardTexts::title(std::nullopt), QStringLiteral("Optimizing…"));

    // The first number counts from zero, so 0 of 4 reads "1/4"; a single job shows no count at
    // all.
    EXPECT_EQ(TranscodeCardTexts::count(0, 1), std::nullopt);
    EXPECT_EQ(TranscodeCardTexts::count(0, 4), QStringLiteral("1/4"));
    EXPECT_EQ(TranscodeCardTexts::count(3, 4), QStringLiteral("4/4"));

    // The percentage is cut, not rounded: 0.999 gives "99%", so "100%" does not appear early.
    const std::pair<float, const char*> percentages[] = {
        {0.0f, "0%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& [progress, text] : percentages)
        EXPECT_EQ(TranscodeCardTexts::percentage(progress), QString::fromUtf8(text)) << progress;
}

class TranscodeProgressCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies go to a temporary folder of the fixture, which lets the test check at the end
        // that nothing was left there.
        transcoder.copies().setOutputDirectory(output.path());
        window.resize(600, 300);
        window.show();
        // A failure here skips the test body, whose checks of visibility and position need a
        // window on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A clip long enough to be seen while it is encoded.
    QString longClip(const QString& name) {
        // The clip is moved to the wanted name because the card's title shows the file name.
        const QString path = clips.path(name);
        QFile::rename(clips.make(ClipMaker::Spec()
                                     .codec(ClipMaker::Codec::ProRes)
                                     .container(QStringLiteral("mov"))
                                     .size(640, 360)
                                     .seconds(8)),
                      path);
        return path;
    }

    // The order matters for destruction too: the card goes before its parent window, which would
    // otherwise try to delete a child that is a member and not on the heap.
    ClipMaker clips;
    QTemporaryDir output;
    TemporaryDefaults defaults;
    VideoTranscoder transcoder{defaults.store};
    QWidget window;
    TranscodeProgressCard card{transcoder, &window};
    int reportedCancels = 0;
};

TEST_F(TranscodeProgressCardTest, ShowsTheRunningJobAndItsProgressAndCancelsTheQueue) {
    EXPECT_FALSE(card.isVisible());
    // Too long for the card, so the title must be shortened in the middle: the checks below want
    // its start, its end and an ellipsis.
    const QString longName = QStringLiteral("A very long name of a take from the second night of "
                                            "the tour, graded and final.mov");
    transcoder.enqueue({{longClip(longName), QUuid::createUuid()},
                        {longClip(QStringLiteral("Night Drive.mov")), QUuid::createUuid()}},
                       [&](const QUuid&, const TranscodeResult& result) {
                           // Adds one for a cancelled result and nothing for any other outcome.
                           reportedCancels += result.error == TranscodeError::cancelled();
                       });

    ASSERT_TRUE(waitUntil([&] { return card.isVisible(); }));
    EXPECT_EQ(card.count()->text(), QStringLiteral("1/2"));
    EXPECT_TRUE(card.title()->text().startsWith(QStringLiteral("Optimizing: A very")));
    EXPECT_TRUE(card.title()->text().endsWith(QStringLiteral("final.mov")));
    EXPECT_TRUE(card.title()->text().contains(QStringLiteral("…")));
    EXPECT_EQ(card.cancelButton()->toolTip(), QStringLiteral("Cancel transcoding"));
    // The card floats 8 above the bottom edge of its window.
    EXPECT_EQ(window.height() - (card.y() + card.height()), 8);
    // The progress polled from the running encode reaches the bar and the percentage.
    ASSERT_TRUE(waitUntil([&] { return card.bar()->value() > 0; }, 60000));
    // The label and the transcoder both move while the encode runs, so both sides are read anew at
    // each attempt until they agree.
    ASSERT_EVENTUALLY_EQ(card.percentage()->text(),
                         TranscodeCardTexts::percentage(transcoder.progress()));

    card.cancelButton()->click();

    ASSERT_TRUE(waitUntil([&] { return !card.isVisible(); }, 60000));
    // Two jobs were queued, but the cancel is reported once for the whole queue.
    EXPECT_EQ(reportedCancels, 1);
    // A cancelled encode must leave no partial copy behind.
    EXPECT_TRUE(QDir(output.path()).isEmpty());
}
