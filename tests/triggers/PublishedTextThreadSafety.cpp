/*
 * Checks a text that one thread publishes and another reads. The reader keeps a copy of its own,
 * renewed only after a publish, so the two sides share no string data; the tests show this by
 * comparing buffer addresses, then by reading during a stream of publishes.
 */
#include "triggers/PublishedText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

TEST(PublishedTextThreadSafety, TheReaderCopiesOnlyAfterAPublishAndNeverSharesTheText) {
    const QString first = QStringLiteral("/corvanel");
    PublishedText text(first);
    const QString& read = text.read();
    EXPECT_EQ(read, first);
    // QString copies normally share one buffer, so equal addresses would mean that the reader
    // holds the publisher's data.
    EXPECT_NE(read.constData(), first.constData()) << "a copy of the reader's own";
    const QChar* copied = read.constData();
    EXPECT_EQ(text.read().constData(), copied) << "unchanged: not copied again";

    const QString second = QStringLiteral("/show");
    text.publish(second);
    EXPECT_EQ(text.read(), second);
    EXPECT_NE(text.read().constData(), second.constData());
    text.publish(QString());
    EXPECT_TRUE(text.read().isEmpty());
}

TEST(PublishedTextThreadSafety, AReaderOnAnotherThreadSeesWholeTextsAndTheLastOne) {
    // Plain strings, so that the two threads hold no Qt string in common.
    const std::set<std::u16string> texts = {u"/a", u"/a longer prefix", u"", u"/last"};
    PublishedText text(QStringLiteral("/a"));
    std::atomic<bool> isDone = false;
    std::atomic<int> strangers = 0;
    std::atomic<int> reads = 0;
    std::u16string lastRead;
    std::thread reader([&] {
        while (!isDone) {
            if (!texts.contains(text.read().toStdU16String()))
                ++strangers;
            ++reads;
        }
        // Reads once more after the flag is seen: the last publish came before it, so this has to
        // be the final text.
        lastRead = text.read().toStdU16String();
    });
    // The set is sorted, so indexes 0 to 2 are the empty text, "/a" and "/a longer prefix";
    // "/last" is kept for the final publish.
    for (int round = 0; round < 3000; ++round)
        text.publish(QString::fromStdU16String(*std::next(texts.begin(), round % 3)));
    text.publish(QStringLiteral("/last"));
    // Makes sure the reader has really run before it is told to stop.
    while (reads < 100)
        std::this_thread::yield();
    isDone = true;
    reader.join();
    EXPECT_EQ(strangers, 0);
    EXPECT_EQ(lastRead, u"/last");
}
