/*
 * Checks the card that follows a running bundle import, using a real manager and small archives
 * written for each test. The card is never told what to show: it reacts to the manager, so the
 * tests start an import and wait for the card to change.
 */
#include "bundle-ui/BundleProgressCard.h"

#include "playback/VideoPlayerModel.h"
#include "services/ProjectBundleManager.h"
#include "ui/ProgressSpinner.h"
#include "ui/SymbolView.h"

#include "services/ZipTestArchive.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

class BundleProgressCardTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    QTemporaryDir work;
    VideoPlayerModel model{defaults.store};
    ProjectBundleManager manager{{model, nullptr, nullptr, nullptr, work.filePath("generators")}};
    QWidget window;
    // Declared after the window, its parent, so it is destroyed first and has left the window's
    // children by then. In the opposite order the window would try to delete a member.
    BundleProgressCard card{manager, &window};
    QString bundle = work.filePath(QStringLiteral("Broken.corvanel"));

    void SetUp() override {
        // The card counts as visible only if its window is shown.
        window.resize(600, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(BundleProgressCardTest, AFailedImportShowsItsErrorWithoutCancelThenLeaves) {
    EXPECT_FALSE(card.isVisible());
    {
        ZipTestArchive zip(bundle);
        // The archive lacks manifest.json, which brings about the error text expected below.
        zip.file("project.json", "{}");
    }
    ASSERT_TRUE(manager.importBundle(bundle, work.path()));
    ASSERT_TRUE(waitUntil([&] { return card.isVisible(); }));
    EXPECT_EQ(card.title()->text(), "Importing Bundle");
    // The broken bundle may already have failed by the time the card is first seen.
    if (card.phaseText()->text() != "Failed") {
        EXPECT_TRUE(card.cancelButton()->isVisible());
    }

    ASSERT_TRUE(waitUntil([&] { return card.phaseText()->text() == "Failed"; }));
    EXPECT_TRUE(card.warning()->isVisible());
    EXPECT_FALSE(card.spinner()->isVisible());
    EXPECT_FALSE(card.cancelButton()->isVisible());
    EXPECT_EQ(card.error()->text(),
              "Bundle is missing manifest.json \u2014 not a valid .corvanel bundle.");
    // Nobody dismisses the card; it has to leave by itself after the failure.
    EXPECT_TRUE(waitUntil([&] { return !card.isVisible(); }));
}

TEST_F(BundleProgressCardTest, TheCancelButtonRemovesTheCardAtOnce) {
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", "{}");
        // 32 MiB to extract keep the import busy, so that there is a running operation to cancel.
        zip.zeros("videos/clip.mp4", 32 * 1024 * 1024);
    }
    ASSERT_TRUE(manager.importBundle(bundle, work.path()));
    ASSERT_TRUE(waitUntil([&] { return card.isVisible(); }));
    QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(card.isVisible());
    // The phase returns to idle at once, although the work behind it may still be winding down;
    // isBusy() reports when that has ended.
    EXPECT_EQ(manager.phase(), BundlePhase::idle);
    EXPECT_TRUE(waitUntil([&] { return !manager.isBusy(); }));
    // Checked again because the end of the cancelled work must not bring the card back.
    EXPECT_FALSE(card.isVisible());
}
