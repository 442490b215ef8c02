#pragma once

#include "platform/CameraDevice.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The operating system's side of the camera capture: the list of cameras and one running
// session. The real one works through Qt Multimedia (QtCameraBackend); tests give the capture
// one that feeds generated pictures. Main thread, except where said.
class CameraBackend {
public:
    // Any thread: a new picture of the running session (null when the session delivered a
    // frame without a picture).
    using FrameHandler = std::function<void(const QImage& picture)>;
    // Main thread: the running session's camera went away or failed.
    using LossHandler = std::function<void(const QString& reason)>;

    virtual ~CameraBackend() = default;

    virtual QList<CameraDevice> availableDevices() const = 0;
    // The system's default camera; none when there is no camera.
    virtual std::optional<CameraDevice> defaultDevice() const = 0;
    // Opens the camera and starts it; its pictures then reach `frames` until stopSession().
    // False, with the reason in *error, when the camera cannot be opened.
    virtual bool startSession(const CameraDevice& device, FrameHandler frames, LossHandler lost,
                              QString* error) = 0;
    virtual void stopSession() = 0;
};
