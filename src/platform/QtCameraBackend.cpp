/*
 * Runs one camera session at a time: a camera feeds a capture session, whose video sink delivers
 * frames that are converted to images for the caller's handler. Starting ends the session before
 * it, looks the device up again by identifier and wires the signals before the camera runs. Camera
 * errors and a vanished device both end in the loss handler.
 */
#include "platform/QtCameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdlib>

namespace {

CameraDevice describe(const QCameraDevice& device) {
    return {QString::fromUtf8(device.id()), device.description()};
}

// The format whose resolution is nearest 640 × 480 in pixel count.
QCameraFormat overlayFormat(const QCameraDevice& device) {
    QCameraFormat best;
    long long bestDistance = -1;
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        // 640 × 480 is 307200 pixels. 1280 × 720 is 614400 away from it and 320 × 240 only 230400,
        // so the smaller one wins; at equal distance the first listed stays. The 1LL makes the
        // product 64 bits wide.
        const long long distance = std::llabs(1LL * size.width() * size.height() - 640LL * 480);
        if (bestDistance < 0 || distance < bestDistance) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QtCameraBackend::QtCameraBackend() = default;

QtCameraBackend::~QtCameraBackend() {
    stopSession();
}

QList<CameraDevice> QtCameraBackend::availableDevices() const {
    QList<CameraDevice> devices;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        devices.append(describe(device));
    return devices;
}

std::optional<CameraDevice> QtCameraBackend::defaultDevice() const {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return std::nullopt;
    return describe(device);
}

bool QtCameraBackend::startSession(const CameraDevice& device, FrameHandler frames,
                                   LossHandler lost, QString* error) {
    // Also clears device_, so a null device_ after the loop means that no camera matched.
    stopSession();
    for (const QCameraDevice& input : QMediaDevices::videoInputs())
        if (QString::fromUtf8(input.id()) == device.id)
            device_ = std::make_unique<QCameraDevice>(input);
    if (!device_) {
        *error = QStringLiteral("the camera is not there");
        return false;
    }
    frames_ = std::move(frames);
    lost_ = std::move(lost);
    camera_ = std::make_unique<QCamera>(*device_);
    // A device that lists no formats gives a null one, and the camera then keeps its own choice.
    if (const QCameraFormat format = overlayFormat(*device_); !format.isNull())
        camera_->setCameraFormat(format);
    sink_ = std::make_unique<QVideoSink>();
    if (!session_)
        session_ = std::make_unique<QMediaCaptureSession>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, &QtCameraBackend::handOn);
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& reason) { reportLost(reason); });
    devices_ = std::make_unique<QMediaDevices>();
    connect(devices_.get(), &QMediaDevices::videoInputsChanged, this,
            &QtCameraBackend::checkStillPresent);
    camera_->start();
    // The error text is copied first, because stopSession() destroys the camera.
    if (camera_->error() != QCamera::NoError) {
        *error = camera_->errorString();
        stopSession();
        return false;
    }
    return true;
}

// Works with nothing started as well. The sink and the camera are detached from the session before
// they are destroyed; the session object itself is kept for the next start.
void QtCameraBackend::stopSession() {
    if (camera_)
        camera_->stop();
    if (session_) {
        session_->setVideoSink(nullptr);
        session_->setCamera(nullptr);
    }
    devices_.reset();
    sink_.reset();
    camera_.reset();
    device_.reset();
    frames_ = nullptr;
    lost_ = nullptr;
}

void QtCameraBackend::handOn(const QVideoFrame& frame) {
    if (frames_)
        frames_(frame.toImage());
}

// Runs at each change of the camera list, so another camera coming or going finds this one still
// there and returns.
void QtCameraBackend::checkStillPresent() {
    for (const QCameraDevice& input : QMediaDevices::videoInputs())
        if (device_ && input == *device_)
            return;
    reportLost(QStringLiteral("the camera was disconnected"));
}

void QtCameraBackend::reportLost(const QString& reason) {
    if (lost_)
        lost_(reason);
}
