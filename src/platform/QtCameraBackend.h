#pragma once

#include "platform/CameraBackend.h"

#include <QObject>

#include <memory>

class QCamera;
class QCameraDevice;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoFrame;
class QVideoSink;

// The cameras of the system through Qt Multimedia (V4L2 devices on Linux): the list from
// QMediaDevices, a session of QCamera, QMediaCaptureSession and QVideoSink whose pictures are
// handed on as images. The camera format is the one nearest 640 × 480, which is plenty for an
// overlay drawn at most 640 pixels wide. A camera that reports an error, or leaves the list of
// cameras, is reported lost. Qt Multimedia's backend is loaded when a camera is first listed or
// started, not when the backend is made: most shows use no camera. Main thread.
class QtCameraBackend final : public QObject, public CameraBackend {
    Q_OBJECT

public:
    QtCameraBackend();
    ~QtCameraBackend() override;

    QList<CameraDevice> availableDevices() const override;
    std::optional<CameraDevice> defaultDevice() const override;
    bool startSession(const CameraDevice& device, FrameHandler frames, LossHandler lost,
                      QString* error) override;
    void stopSession() override;

private:
    void handOn(const QVideoFrame& frame);
    void checkStillPresent();
    void reportLost(const QString& reason);

    std::unique_ptr<QCameraDevice> device_; // none between sessions
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    FrameHandler frames_;
    LossHandler lost_;
};
