#pragma once

#include "platform/CameraBackend.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <atomic>

// The camera edge for tests (no camera exists on the test machines): the cameras it lists, a
// session that opens or fails as told, and pictures the test hands in as if the camera had
// delivered them.
class FakeCameraBackend final : public CameraBackend {
public:
    QList<CameraDevice> devices;
    // The camera opened by the next session; the first listed one when unset.
    std::optional<CameraDevice> defaultCamera;
    bool failsToOpen = false;
    int sessionsStarted = 0;
    int sessionsStopped = 0;
    std::optional<CameraDevice> openDevice;

    QList<CameraDevice> availableDevices() const override { return devices; }
    std::optional<CameraDevice> defaultDevice() const override {
        if (defaultCamera)
            return defaultCamera;
        if (devices.isEmpty())
            return std::nullopt;
        return devices.first();
    }
    bool startSession(const CameraDevice& device, FrameHandler frames, LossHandler lost,
                      QString* error) override {
        if (failsToOpen) {
            *error = QStringLiteral("busy");
            return false;
        }
        ++sessionsStarted;
        openDevice = device;
        frames_ = std::move(frames);
        lost_ = std::move(lost);
        return true;
    }
    void stopSession() override {
        ++sessionsStopped;
        openDevice.reset();
        frames_ = nullptr;
        lost_ = nullptr;
    }

    // The open camera delivers a picture (nothing happens without a session).
    void deliver(const QImage& picture) {
        if (frames_)
            frames_(picture);
    }
    // The open camera goes away.
    void loseCamera() {
        if (lost_)
            lost_(QStringLiteral("unplugged"));
    }
    bool isOpen() const { return openDevice.has_value(); }

    // A green field with a red square in the middle third.
    static QImage greenFieldWithRedSquare(QSize size) {
        QImage picture(size, QImage::Format_RGBA8888);
        picture.fill(QColor(0, 255, 0));
        for (int y = size.height() / 3; y < 2 * size.height() / 3; ++y)
            for (int x = size.width() / 3; x < 2 * size.width() / 3; ++x)
                picture.setPixelColor(x, y, QColor(255, 0, 0));
        return picture;
    }

private:
    FrameHandler frames_;
    LossHandler lost_;
};
