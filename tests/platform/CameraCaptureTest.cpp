/*
 * Runs the camera capture against a fake backend and a clock set by hand. start only asks for the
 * set-up, which the event loop carries out later, so the tests call settle before they check the
 * outcome. Delivered pictures become the latest frame under a running number; a stop drops the
 * frame but keeps the number. The camera that started is remembered in the defaults store, and a
 * failed start holds off the next one for a second.
 */
#include "platform/CameraCapture.h"

#include "support/FakeCameraBackend.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The tests expect builtIn to be the default camera and usbCamera to open only when it is asked
// for or stored.
const CameraDevice builtIn{QStringLiteral("cam-0"), QStringLiteral("Built-in Camera")};
const CameraDevice usbCamera{QStringLiteral("cam-1"), QStringLiteral("USB Camera")};

struct CaptureBench {
    CaptureBench() {
        auto made = std::make_unique<FakeCameraBackend>();
        made->devices = {builtIn, usbCamera};
        // Taken before the move, because the capture owns the backend afterwards. The pointer is
        // good only as long as the capture lives.
        backend = made.get();
        capture = std::make_unique<CameraCapture>(defaults.store, std::move(made), clock);
    }

    // Runs the set-up the capture asked for.
    void settle() { QCoreApplication::processEvents(); }
    QImage picture() const { return FakeCameraBackend::greenFieldWithRedSquare({12, 9}); }

    // The order of the members matters: the store and the clock are handed to the capture, so they
    // stand before it and are destroyed after it.
    TemporaryDefaults defaults;
    ManualClock clock;
    FakeCameraBackend* backend = nullptr;
    std::unique_ptr<CameraCapture> capture;
};

} // namespace

TEST(CameraCaptureTest, StartSetsUpOnceAndRemembersTheCameraThatStarted) {
    CaptureBench bench;
    LogCapture log;
    bench.capture->start(usbCamera.id);
    // The first set-up is still waiting for the event loop, so this request is dropped and does
    // not replace the USB camera.
    bench.capture->start(builtIn.id);
    EXPECT_TRUE(bench.capture->isStarting());
    EXPECT_FALSE(bench.capture->isRunning());
    bench.settle();
    EXPECT_TRUE(bench.capture->isRunning());
    EXPECT_FALSE(bench.capture->isStarting());
    EXPECT_EQ(bench.backend->sessionsStarted, 1) << "the second start was ignored";
    EXPECT_EQ(bench.backend->openDevice, usbCamera);
    EXPECT_EQ(bench.capture->currentDevice(), usbCamera);
    EXPECT_EQ(bench.defaults.store.stringValue(CameraCapture::selectedDeviceKey), usbCamera.id);
    EXPECT_EQ(log.count(QStringLiteral("Camera started: USB Camera")), 1);

    // Without an identifier the stored choice is taken.
    bench.capture->stop();
    bench.capture->start();
    bench.settle();
    EXPECT_EQ(bench.backend->openDevice, usbCamera);
}

TEST(CameraCaptureTest, AnUnknownCameraFallsBackToTheDefaultOneWhichIsStored) {
    CaptureBench bench;
    bench.capture->start(QStringLiteral("gone"));
    bench.settle();
    EXPECT_TRUE(bench.capture->isRunning());
    EXPECT_EQ(bench.backend->openDevice, builtIn);
    // What is stored is the camera that opened, not the unknown one that was asked for.
    EXPECT_EQ(bench.defaults.store.stringValue(CameraCapture::selectedDeviceKey), builtIn.id);
}

TEST(CameraCaptureTest, AStopWhileStartingCancelsTheStart) {
    CaptureBench bench;
    bench.capture->start();
    // The set-up has been asked for but has not run. When settle lets the event loop go on, it
    // must not start a session after all.
    bench.capture->stop();
    EXPECT_FALSE(bench.capture->isStarting());
    bench.settle();
    EXPECT_FALSE(bench.capture->isRunning());
    EXPECT_EQ(bench.backend->sessionsStarted, 0);
    // A stop while idle changes nothing; a new start works.
    bench.capture->stop();
    bench.capture->start();
    bench.settle();
    EXPECT_TRUE(bench.capture->isRunning());
}

TEST(CameraCaptureTest, WithoutACameraTheStartFailsOnceAndIsRetriedAfterASecond) {
    CaptureBench bench;
    bench.backend->devices.clear();
    LogCapture log;
    bench.capture->start();
    bench.settle();
    EXPECT_FALSE(bench.capture->isRunning());
    EXPECT_FALSE(bench.capture->isStarting());
    EXPECT_EQ(log.count(QStringLiteral("No camera device available")), 1);

    // The failure happened at the clock's starting time. After 0.5 s a start is still refused;
    // another 0.6 s makes 1.1 s, which is past the hold.
    bench.clock.time = bench.clock.time + 0.5;
    bench.capture->start();
    EXPECT_FALSE(bench.capture->isStarting()) << "held off for a second";
    bench.clock.time = bench.clock.time + 0.6;
    bench.backend->devices = {builtIn};
    bench.capture->start();
    bench.settle();
    EXPECT_TRUE(bench.capture->isRunning());
}

TEST(CameraCaptureTest, ACameraThatCannotBeOpenedIsLoggedByName) {
    CaptureBench bench;
    bench.backend->failsToOpen = true;
    LogCapture log;
    bench.capture->start();
    bench.settle();
    EXPECT_FALSE(bench.capture->isRunning());
    EXPECT_EQ(log.count(QStringLiteral("Failed to create capture input for Built-in Camera")), 1);
}

TEST(CameraCaptureTest, PicturesAreKeptUntilTheStopAndLoggedOnEverySixtiethDelivery) {
    CaptureBench bench;
    LogCapture log;
    bench.capture->start();
    bench.settle();
    EXPECT_EQ(bench.capture->latestFrame(), std::nullopt);
    // One delivery in sixty is logged, beginning with the first: numbers 1, 61 and 121. That gives
    // the three log lines counted below.
    for (int delivery = 1; delivery <= 121; ++delivery)
        bench.backend->deliver(bench.picture());
    const auto frame = bench.capture->latestFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->serial, 121);
    EXPECT_EQ(frame->picture->format(), QImage::Format_RGBA8888);
    // This pixel lies near the middle, inside the red square. Pure red also shows that the
    // conversion did not swap the red and blue channels.
    EXPECT_EQ(frame->picture->pixelColor(6, 4), QColor(255, 0, 0));
    EXPECT_EQ(log.count(QStringLiteral("stored frame 12×9")), 3);
    EXPECT_EQ(log.count(QStringLiteral("captureOutput[61]: stored frame")), 1);

    bench.capture->stop();
    EXPECT_FALSE(bench.capture->isRunning());
    EXPECT_FALSE(bench.backend->isOpen());
    EXPECT_EQ(bench.capture->latestFrame(), std::nullopt);
    EXPECT_EQ(log.count(QStringLiteral("Camera stopped")), 1);
    bench.capture->start();
    bench.settle();
    bench.backend->deliver(bench.picture());
    // The 121 pictures from before the stop and this one make 122, so a number never stands for
    // two pictures of the same capture.
    EXPECT_EQ(bench.capture->captureFrameCount(), 122) << "the count is never reset";
    bench.backend->deliver(QImage());
    EXPECT_EQ(bench.capture->latestFrame()->serial, 122) << "an empty delivery keeps the picture";
}

TEST(CameraCaptureTest, ACameraThatGoesAwayStopsTheCapture) {
    CaptureBench bench;
    bench.capture->start();
    bench.settle();
    bench.backend->deliver(bench.picture());
    // The loss may be handled after this call returns, so the test waits for isRunning to change.
    // It must then end as a stop does, with the frame dropped and the backend closed.
    bench.backend->loseCamera();
    EXPECT_TRUE(waitUntil([&] { return !bench.capture->isRunning(); }));
    EXPECT_EQ(bench.capture->latestFrame(), std::nullopt);
    EXPECT_FALSE(bench.backend->isOpen());
}
