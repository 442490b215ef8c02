#pragma once

#include "platform/AudioOutputDeviceList.h"

// Stands in for the system's sound devices: a test sets the list and announces a change, as
// plugging a device in or out would.
class FakeAudioOutputDeviceList final : public AudioOutputDeviceList {
public:
    QList<Device> list;

    QList<Device> devices() const override { return list; }
    void change(QList<Device> devices) {
        list = std::move(devices);
        Q_EMIT devicesChanged();
    }
};
