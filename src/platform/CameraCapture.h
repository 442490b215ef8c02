#pragma once

#include "platform/CameraBackend.h"
#include "platform/CameraDevice.h"
#include "platform/CameraFrame.h"
#include "platform/HostClock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class UserDefaults;

// Runs one video camera and keeps its newest picture for the GPU passes that read it (the
// camera overlay, the camera preview), which upload it on their own threads.
//
// States: idle, starting (a set-up is pending), running. start() from idle asks for a set-up
// and returns at once; the set-up runs on the main thread: it opens the camera of the given
// identifier, else the one stored under "cameraOverlay.selectedDeviceID", falling back to the
// system's default camera when that one is not there, and on success stores the identifier of
// the camera that started. start() while starting or running is ignored. stop() while running
// closes the camera and forgets the picture; stop() while starting cancels the pending set-up.
// A camera that goes away while running stops the capture. After a failed set-up, starts are
// ignored for a second, so that a missing camera is not looked for on every overlay frame.
//
// start(), stop(), the state and the newest picture: any thread. The capture itself lives on
// the main thread, where its backend runs.
class CameraCapture : public QObject {
    Q_OBJECT

public:
    static inline const QString selectedDeviceKey =
        QStringLiteral("cameraOverlay.selectedDeviceID");
    static constexpr double retryDelaySeconds = 1.0;

    CameraCapture(UserDefaults& store, std::unique_ptr<CameraBackend> backend,
                  const Clock& clock = HostClock::shared(), QObject* parent = nullptr);
    // Stops a running camera.
    ~CameraCapture() override;

    // Main thread: the cameras of the system.
    QList<CameraDevice> availableDevices() const;
    // Main thread: the camera of the last successful start (kept after a stop).
    std::optional<CameraDevice> currentDevice() const { return currentDevice_; }

    void start(const std::optional<QString>& deviceID = std::nullopt);
    void stop();
    bool isRunning() const;
    bool isStarting() const;
    // The newest picture; none until the running camera delivered one, and after a stop.
    std::optional<CameraFrame> latestFrame() const;
    // Pictures delivered since the capture was made; never reset.
    qint64 captureFrameCount() const { return frameCount_.load(); }

private:
    void setUpSession(const std::optional<QString>& deviceID, quint64 generation);
    std::optional<CameraDevice> chooseDevice(const std::optional<QString>& deviceID) const;
    void finishStart(const CameraDevice& device);
    void failStart();
    void stopSession();
    void receiveFrame(const QImage& picture);
    void cameraWasLost(const QString& reason);

    UserDefaults& store_;
    const std::unique_ptr<CameraBackend> backend_;
    const Clock& clock_;
    std::optional<CameraDevice> currentDevice_;

    mutable std::mutex stateLock_;
    bool isRunning_ = false;
    bool isStarting_ = false;
    // Raised by every start and by a stop that cancels one: a set-up of an older generation
    // does nothing.
    quint64 generation_ = 0;
    std::optional<double> failedAt_;

    mutable std::mutex frameLock_;
    std::optional<CameraFrame> latestFrame_;
    std::atomic<qint64> frameCount_{0};
};
