#include "OutputTesting.h"
#include "output-ui/OutputView.h"
#include "output-ui/OutputWindow.h"
#include "output-ui/PlayerStackView.h"
#include "render/PlayerSurface.h"
#include "support/PipeWireConsumer.h"
#include "support/PipeWireDaemon.h"
#include "support/WaitUntil.h"

#include "ui/StageStyle.h"

#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// How far a colour read back from the display may stray from the colour drawn.
constexpr int shownTolerance = 12;

// What the output window shows now, read from the display.
QImage shownPicture(QWidget* window) {
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage whiteImage() {
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// The decks' picture and the pinned test pattern go through the corner pin on the GPU.
TEST(LiveOutputTest, TheWindowShowsThePictureThroughTheCornerPin) {
    OutputFixture output(2);
    output.videoModel.stage().setFallbackImage(whiteImage());
    output.windowManager->setCorners({{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}});
    output.toggle();
    QWidget* window = output.windowManager->persistentWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The white idle image fills the middle quarter; black around it.
    ASSERT_TRUE(waitUntil([&] {
        const QImage shown = shownPicture(window);
        return isNear(shown.pixel(160, 90), Qt::white, shownTolerance) &&
               isNear(shown.pixel(40, 20), Qt::black, shownTolerance);
    }));

    // The test pattern lies over it under the same pin: its red frame marks the corners.
    output.windowManager->setShowTestPattern(true);
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = shownPicture(window);
        return isNear(shown.pixel(81, 70), StageStyle::red, shownTolerance) &&
               isNear(shown.pixel(238, 70), StageStyle::red, shownTolerance) &&
               isNear(shown.pixel(40, 20), Qt::black, shownTolerance) &&
               !isNear(shown.pixel(160, 60), Qt::white, shownTolerance);
    }));
}

TEST(LiveOutputTest, GoingLiveWithSharingPublishesTheFlatComposite) {
    PipeWireDaemon daemon;
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    OutputFixture output(2);
    output.syphonManager.setServerName(QStringLiteral("Corvanel Live Share"));
    output.syphonManager.setIsEnabled(true);
    output.videoModel.stage().setFallbackImage(whiteImage());
    // The window is pinned; the share carries the flat picture all the same.
    output.windowManager->setCorners({{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}});
    output.toggle();
    ASSERT_TRUE(output.syphonManager.isServerRunning());
    ASSERT_TRUE(waitUntil(
        [&] { return daemon.nodeNames().contains(QStringLiteral("Corvanel Live Share")); }));
    // The consumer links only once the still picture is on the window: nothing is drawn after.
    QWidget* window = output.windowManager->persistentWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil(
        [&] { return isNear(shownPicture(window).pixel(160, 90), Qt::white, shownTolerance); }));

    PipeWireConsumer consumer;
    ASSERT_TRUE(waitUntil([&] {
        return daemon.nodeNames().contains(QString::fromLatin1(PipeWireConsumer::nodeName));
    }));
    daemon.run(QStringLiteral("pw-link"), {QStringLiteral("Corvanel Live Share"),
                                           QString::fromLatin1(PipeWireConsumer::nodeName)});
    ASSERT_TRUE(waitUntil([&] { return consumer.framesReceived() > 2; }, 30000));
    EXPECT_EQ(consumer.frameSize(), QSize(320, 180));
    EXPECT_EQ(consumer.firstPixel(), QColor(Qt::white)); // the corner is not black: unpinned
    output.syphonManager.pollClients();
    EXPECT_TRUE(output.syphonManager.hasClients());

    output.toggle(); // Stop Output stops the share
    EXPECT_FALSE(output.syphonManager.isServerRunning());
}

TEST(LiveOutputTest, TheSharingOnlyOutputRendersOffScreenAtFullHd) {
    PipeWireDaemon daemon;
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    OutputFixture output(1);
    output.syphonManager.setServerName(QStringLiteral("Corvanel Offscreen Share"));
    output.syphonManager.setIsEnabled(true);
    output.videoModel.stage().setFallbackImage(whiteImage());
    output.toggle();
    ASSERT_TRUE(output.windowManager->isSyphonOnly());
    // Nothing of it covers the performer's only display.
    EXPECT_FALSE(output.windowManager->outputView()->decks()->surface().isExposed());

    PipeWireConsumer consumer;
    ASSERT_TRUE(waitUntil([&] {
        const QStringList names = daemon.nodeNames();
        return names.contains(QStringLiteral("Corvanel Offscreen Share")) &&
               names.contains(QString::fromLatin1(PipeWireConsumer::nodeName));
    }));
    daemon.run(QStringLiteral("pw-link"), {QStringLiteral("Corvanel Offscreen Share"),
                                           QString::fromLatin1(PipeWireConsumer::nodeName)});
    ASSERT_TRUE(waitUntil([&] { return consumer.framesReceived() > 2; }, 30000));
    EXPECT_EQ(consumer.frameSize(), OutputWindowManager::syphonOnlySize);
    EXPECT_EQ(consumer.firstPixel(), QColor(Qt::white));
}
