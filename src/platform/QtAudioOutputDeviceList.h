#pragma once

#include "platform/AudioOutputDeviceList.h"

class QMediaDevices;

// The system's sound outputs through Qt Multimedia (PulseAudio or PipeWire). Without a sound
// server the list is empty.
class QtAudioOutputDeviceList final : public AudioOutputDeviceList {
    Q_OBJECT
public:
    explicit QtAudioOutputDeviceList(QObject* parent = nullptr);

    QList<Device> devices() const override;

private:
    QMediaDevices* mediaDevices_;
};
