/*
 * Checks how a label clamped to a number of lines breaks its text, shortens what is left over and
 * reports its size. Widths are measured in the label's own font instead of being written as
 * pixels, so the expectations do not hang on one installed font. Each test builds a label, turns a
 * sample text into a width and asks what the label does at that width, without showing a window.
 */
#include "ui/ClampedLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

int widthOf(const QLabel& label, const QString& text) {
    // The 2 pixels are slack, so that rounding does not break a line that the text fills exactly.
    return label.fontMetrics().horizontalAdvance(text) + 2;
}

} // namespace

TEST(ClampedLabelTest, BreaksBetweenWordsOrInsideALongOneAndEndsWhatIsLeftInAnEllipsis) {
    struct Case {
        QString text;
        int maxLines;
        QString widthOfText; // the label is laid out as wide as this text
        QStringList lines;   // "…" at the end: the line begins so and ends in an ellipsis
    };
    const QString word = QStringLiteral("generator_AVeryLongKernelNameWithoutSpaces");
    const std::vector<Case> cases = {
        {"Glow", 1, "Glow", {"Glow"}},
        {"alpha beta gamma", 2, "alpha beta", {"alpha beta", "gamma"}},
        {"alpha beta gamma delta", 2, "alpha beta", {"alpha beta", "gamma…"}},
        {"alpha beta gamma", 1, "alpha beta", {"alpha…"}},
        {"first\nsecond", 2, "first second third", {"first", "second"}},
        {word, 1, "generator_AVery", {"generator_A…"}},
    };
    for (const Case& c : cases) {
        const ClampedLabel label(c.text, c.maxLines);
        const int width = widthOf(label, c.widthOfText);
        const QStringList lines = label.linesAt(width);
        const std::string context = c.text.toStdString();
        // A wrong count must end the test here, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << context << ": " << lines.join('|').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(label.fontMetrics().horizontalAdvance(lines[i]), width) << context;
            // chopped(1) drops the expected ellipsis: for "alpha…" the line must begin with
            // "alpha" and end in "…", while the letters that still fit between them depend on the
            // font.
            if (c.lines[i].endsWith(u'…'))
                EXPECT_TRUE(lines[i].endsWith(u'…') && lines[i].startsWith(c.lines[i].chopped(1)))
                    << context << ": " << lines[i].toStdString();
            else
                EXPECT_EQ(lines[i], c.lines[i]) << context;
        }
        EXPECT_EQ(label.text(), c.text) << "the whole text is kept";
    }
}

TEST(ClampedLabelTest, AWordTooLongForALineBreaksInsideItBeforeTheLastLine) {
    const QString word = QStringLiteral("generator_AVeryLongKernelNameWithoutSpaces");
    const ClampedLabel label(word, 2);
    // The width holds about 20 of the word's 42 characters, so two lines cannot take it all: the
    // first is a plain beginning of the word and only the second is cut.
    const QStringList lines = label.linesAt(widthOf(label, word.left(20)));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(word.startsWith(lines[0]) && lines[0].size() >= 15) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u'…'));
}

TEST(ClampedLabelTest, NarrowsToAnEllipsisAndGrowsOnlyUpToItsLines) {
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const ClampedLabel label(text, 2);
    const int lineSpacing = label.fontMetrics().lineSpacing();
    EXPECT_LT(label.minimumSizeHint().width(), widthOf(label, QStringLiteral("one")));
    EXPECT_GE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(label.sizeHint().height(), lineSpacing);
    EXPECT_TRUE(label.hasHeightForWidth());
    EXPECT_EQ(label.heightForWidth(widthOf(label, QStringLiteral("one two three four five"))),
              2 * lineSpacing);
    // One word to a line would need about ten lines, but the height stops at two.
    EXPECT_EQ(label.heightForWidth(widthOf(label, QStringLiteral("one"))), 2 * lineSpacing)
        << "never more than its lines";
}
