/*
 * Moves camera control onto the thread this object lives on and hands pictures back to readers on
 * other threads. start() only marks a set-up as pending and posts it; setUpSession() then chooses
 * a device, opens the backend and ends in finishStart() or failStart(). Pictures come in through
 * receiveFrame(), which converts them and replaces latestFrame_. stateLock_ guards the state, the
 * generation and the failure time, frameLock_ guards the picture, and the two are never held
 * together.
 */
#include "platform/CameraCapture.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QThread>

CameraCapture::CameraCapture(UserDefaults& store, std::unique_ptr<CameraBackend> backend,
                             const Clock& clock, QObject* parent)
    : QObject(parent), store_(store), backend_(std::move(backend)), clock_(clock) {}

// A set-up still queued needs no cancelling here: Qt drops calls posted to an object that is
// destroyed.
CameraCapture::~CameraCapture() {
    if (isRunning())
        backend_->stopSession();
}

QList<CameraDevice> CameraCapture::availableDevices() const {
    return backend_->availableDevices();
}

void CameraCapture::start(const std::optional<QString>& deviceID) {
    quint64 generation = 0;
    {
        std::lock_guard lock(stateLock_);
        if (isRunning_ || isStarting_)
            return;
        // With a failure at 10.0 s, a start at 10.4 s is ignored and one at 11.0 s goes through.
        if (failedAt_ && clock_.now() - *failedAt_ < retryDelaySeconds)
            return;
        isStarting_ = true;
        generation = ++generation_;
    }
    const std::optional<QString> chosen =
        deviceID ? deviceID : store_.stringValue(selectedDeviceKey);
    QMetaObject::invokeMethod(
        this, [this, chosen, generation] { setUpSession(chosen, generation); },
        Qt::QueuedConnection);
}

void CameraCapture::stop() {
    {
        std::lock_guard lock(stateLock_);
        if (isStarting_) {
            // The pending set-up finds another generation and does nothing.
            isStarting_ = false;
            ++generation_;
            return;
        }
        if (!isRunning_)
            return;
        isRunning_ = false;
    }
    {
        std::lock_guard lock(frameLock_);
        latestFrame_.reset();
    }
    // The backend is used on this object's thread; a caller already on it has the session stopped
    // before stop() returns.
    if (QThread::currentThread() == thread())
        stopSession();
    else
        QMetaObject::invokeMethod(this, &CameraCapture::stopSession, Qt::QueuedConnection);
}

bool CameraCapture::isRunning() const {
    std::lock_guard lock(stateLock_);
    return isRunning_;
}

bool CameraCapture::isStarting() const {
    std::lock_guard lock(stateLock_);
    return isStarting_;
}

std::optional<CameraFrame> CameraCapture::latestFrame() const {
    std::lock_guard lock(frameLock_);
    return latestFrame_;
}

void CameraCapture::setUpSession(const std::optional<QString>& deviceID, quint64 generation) {
    {
        std::lock_guard lock(stateLock_);
        // After start, stop, start the generation is 3: the first queued set-up carries 1 and
        // returns here, although isStarting_ is true again.
        if (generation != generation_ || !isStarting_)
            return;
    }
    const std::optional<CameraDevice> device = chooseDevice(deviceID);
    if (!device) {
        qCCritical(Log::cameraCapture) << "No camera device available";
        failStart();
        return;
    }
    QString error;
    const bool isStarted = backend_->startSession(
        *device, [this](const QImage& picture) { receiveFrame(picture); },
        [this](const QString& reason) { cameraWasLost(reason); }, &error);
    if (!isStarted) {
        qCCritical(Log::cameraCapture).noquote()
            << QStringLiteral("Failed to create capture input for %1 (%2)")
                   .arg(device->name, error);
        failStart();
        return;
    }
    finishStart(*device);
}

std::optional<CameraDevice>
CameraCapture::chooseDevice(const std::optional<QString>& deviceID) const {
    // An identifier that matches no camera falls through to the default device, as does having no
    // identifier.
    if (deviceID)
        for (const CameraDevice& device : backend_->availableDevices())
            if (device.id == *deviceID)
                return device;
    return backend_->defaultDevice();
}

// The camera that actually started is remembered, also after a fall-back to the default one.
void CameraCapture::finishStart(const CameraDevice& device) {
    store_.setString(selectedDeviceKey, device.id);
    currentDevice_ = device;
    {
        // Both flags change under one lock, so a start() from another thread cannot find both
        // false in between and post a second set-up.
        std::lock_guard lock(stateLock_);
        isRunning_ = true;
        isStarting_ = false;
        failedAt_.reset();
    }
    qCInfo(Log::cameraCapture).noquote() << QStringLiteral("Camera started: %1").arg(device.name);
}

// The retry delay counts from the end of the failed attempt, since the clock is read here.
void CameraCapture::failStart() {
    std::lock_guard lock(stateLock_);
    isStarting_ = false;
    failedAt_ = clock_.now();
}

void CameraCapture::stopSession() {
    backend_->stopSession();
    qCInfo(Log::cameraCapture) << "Camera stopped";
}

// Null pictures are counted too, so serials can skip: a picture, a null and a picture give serial
// 1, then 3. A null leaves the previous picture in place. Logging happens at counts 1, 61, 121 and
// so on.
void CameraCapture::receiveFrame(const QImage& picture) {
    const qint64 count = ++frameCount_;
    const bool isLogged = count % 60 == 1;
    if (picture.isNull()) {
        if (isLogged)
            qCCritical(Log::cameraCapture).noquote()
                << QStringLiteral("captureOutput[%1]: no pixel buffer").arg(count);
        return;
    }
    {
        std::lock_guard lock(stateLock_);
        // Pictures may arrive before finishStart() sets isRunning_, so the starting state is
        // accepted too.
        if (!isRunning_ && !isStarting_)
            return; // a picture that was on its way when the camera stopped
    }
    auto stored =
        std::make_shared<const QImage>(picture.format() == QImage::Format_RGBA8888
                                           ? picture
                                           : picture.convertToFormat(QImage::Format_RGBA8888));
    {
        std::lock_guard lock(frameLock_);
        latestFrame_ = CameraFrame{std::move(stored), count};
    }
    if (isLogged)
        qCInfo(Log::cameraCapture).noquote()
            << QStringLiteral("captureOutput[%1]: stored frame %2×%3")
                   .arg(count)
                   .arg(picture.width())
                   .arg(picture.height());
}

void CameraCapture::cameraWasLost(const QString& reason) {
    qCWarning(Log::cameraCapture).noquote() << QStringLiteral("Camera lost: %1").arg(reason);
    // Later: the backend may be inside a signal of the camera it would destroy.
    QMetaObject::invokeMethod(this, &CameraCapture::stop, Qt::QueuedConnection);
}
