/*
 * Checks the pure mapping from the state of a bundle operation to what its progress card shows.
 * One table runs through the phases of an export, and separate tests cover the idle state and a
 * failed import.
 */
#include "bundle-ui/BundleCardContent.h"

#include <gtest/gtest.h>

namespace {

// The first two flags stand for exporting and importing and choose the title; the last field is
// the error, empty here.
BundleCardContent exportIn(BundlePhase phase, float progress) {
    return BundleCardContent::of({true, false, phase, progress, QStringLiteral("clip.mp4"), {}});
}

} // namespace

TEST(BundleCardContentTest, ShowsNothingWhileNoOperationRuns) {
    EXPECT_FALSE(BundleCardContent::of(BundleCardContent::State{}).isShown);
}

TEST(BundleCardContentTest, EachPhaseShowsItsTextBarPercentageAndControls) {
    using Bar = BundleCardContent::Bar;
    struct Case {
        BundlePhase phase;
        float progress;
        QString text;
        Bar bar;
        std::optional<QString> percentage;
        bool isRunning;
    };
    // The bar and the percentage follow separate rules. Collecting shows neither at progress 0,
    // and 0.999 reads 99% because it is cut off, not rounded. Creating bookmarks has a percentage
    // without a bar, while done has a full bar without a percentage.
    const QList<Case> cases{
        {BundlePhase::collectingFiles, 0, "Collecting files…", Bar::none, {}, true},
        {BundlePhase::collectingFiles, 0.999f, "Collecting files…", Bar::determinate, "99%", true},
        {BundlePhase::compressingBundle, 0.5f, "Compressing bundle…", Bar::indeterminate, {}, true},
        {BundlePhase::extractingBundle, 0, "Extracting bundle…", Bar::indeterminate, {}, true},
        {BundlePhase::installingShaders, 0, "Installing shaders…", Bar::none, {}, true},
        {BundlePhase::creatingBookmarks, 0, "Setting up file access…", Bar::none, "0%", true},
        {BundlePhase::done, 1, "Done", Bar::determinate, {}, false},
        {BundlePhase::failed, 0, "Failed", Bar::none, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        const auto content = exportIn(test.phase, test.progress);
        // The card stays shown in the done and failed phases too; just the spinner and the cancel
        // control go away.
        EXPECT_TRUE(content.isShown);
        EXPECT_EQ(content.title, "Exporting Bundle");
        EXPECT_EQ(content.phaseText, test.text);
        EXPECT_EQ(content.bar, test.bar);
        EXPECT_EQ(content.percentage, test.percentage);
        EXPECT_EQ(content.showsSpinner, test.isRunning);
        EXPECT_EQ(content.showsCancel, test.isRunning);
        EXPECT_EQ(content.showsWarning, test.phase == BundlePhase::failed);
    }
}

TEST(BundleCardContentTest, AFailedImportShowsItsError) {
    const auto content = BundleCardContent::of({false,
                                                true,
                                                BundlePhase::failed,
                                                0,
                                                {},
                                                QStringLiteral("Bundle is missing project.json.")});
    EXPECT_EQ(content.title, "Importing Bundle");
    EXPECT_EQ(content.error, "Bundle is missing project.json.");
    // The empty filename in the state must come out as no filename, so that the card has no blank
    // line to lay out.
    EXPECT_FALSE(content.filename);
}
