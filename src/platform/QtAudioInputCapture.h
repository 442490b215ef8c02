#pragma once

#include "platform/AudioInputCapture.h"

#include <QThread>

#include <functional>

class AudioSampleSink;
class QAudioSource;
class QMediaDevices;

// The capture over Qt Multimedia: the system's inputs from QMediaDevices, and a QAudioSource on
// the chosen device, recording 32-bit float samples on a thread of its own. It opens the device
// it is given and leaves the system's default input alone.
class QtAudioInputCapture final : public AudioInputCapture {
    Q_OBJECT
public:
    explicit QtAudioInputCapture(QObject* parent = nullptr);
    ~QtAudioInputCapture() override;

    QList<Device> devices() const override;
    Started start(const QString& deviceID, SamplesHandler handler) override;
    void stop() override;

private:
    // Runs the work on the capture thread and waits for it.
    void onCaptureThread(const std::function<void()>& work);
    void lost(int generation);
    void inputsChanged();

    QMediaDevices* mediaDevices_;
    QThread thread_;
    // Lives on the capture thread: what the work sent there runs on.
    QObject* threadContext_;
    // Made, run and deleted on the capture thread, while a capture runs.
    QAudioSource* source_ = nullptr;
    AudioSampleSink* sink_ = nullptr;
    // The device that records, while a capture runs.
    QByteArray runningDeviceID_;
    // Counts the captures started, so that news of a stopped one is ignored.
    int generation_ = 0;
};
